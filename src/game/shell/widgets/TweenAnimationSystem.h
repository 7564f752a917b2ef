#pragma once

#include "engine/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

#include <vector>

namespace trove {

// Up to three looping tweens of its own object, set up in the editor: towards a position, a
// rotation and a scale, each with its own duration, ease, loops and start delay. On a UI object
// the local position is its anchored position (canvas units, y up) and the world position its
// SCREEN point; elsewhere both are world units.
class TweenAnimationSystem final : public eng::Component {
    TROVE_COMPONENT(TweenAnimationSystem)

  public:
    bool playOnEnable = true;

    bool enablePositionAnimation = false;
    glm::vec2 Movement{0.f, 0.f};
    bool localPosition = true;
    float positionSpeed = 1.f;
    eng::Ease easePosition = eng::Ease::Linear;
    // Runs; -1 loops forever.
    int positionLoop = -1;
    eng::LoopType positionLoopType = eng::LoopType::Yoyo;
    float positionDelay = 0.f;

    bool enableRotationAnimation = false;
    // Degrees, counter-clockwise.
    float Rotation_ = 0.f;
    bool localRotation = true;
    float rotationSpeed = 1.f;
    eng::Ease easeRotation = eng::Ease::Linear;
    int rotationLoop = -1;
    eng::LoopType rotationLoopType = eng::LoopType::Yoyo;
    float rotationDelay = 0.f;

    bool enableScaleAnimation = false;
    glm::vec2 Scale{1.f, 1.f};
    float scaleSpeed = 1.f;
    eng::Ease easeScale = eng::Ease::Linear;
    int scaleLoop = -1;
    eng::LoopType scaleLoopType = eng::LoopType::Yoyo;
    float scaleDelay = 0.f;

    // Starts the enabled tweens, or resumes them where StopAnimation left them.
    void PlayAnimation();
    // Pauses them.
    void StopAnimation();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Launch(eng::TweenRef tween, eng::Ease ease, int loops, eng::LoopType type);
    [[nodiscard]] eng::TweenRef MakePosition();
    [[nodiscard]] eng::TweenRef MakeRotation();
    std::vector<eng::TweenRef> tweens_;
};

}  // namespace trove
