#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/gfx/Color.h"
#include "game/core/Prefab.h"

#include <glm/vec2.hpp>

#include <vector>

namespace eng {
class SpriteRenderer;
}

namespace trove {

// A highlight for a world model: it switches to its other colours, bounces, pulses them towards
// color1 and back and, SwitchDelay later, shows the next of its particle copies and takes its own
// colours back.
// Ready 1 s after it wakes; calls before that do nothing.
class ColorSwitchAndBounceScript final : public eng::Component {
    TROVE_COMPONENT(ColorSwitchAndBounceScript)

  public:
    int TotalParticleSpawn = 5;
    Prefab ParticleObject;
    // What bounces, and the sprites that change colour (one other colour each, in OtherMaterial).
    eng::Handle<eng::GameObject> ObjectMesh;
    std::vector<eng::Handle<eng::SpriteRenderer>> MeshRenderers;
    std::vector<eng::Color> OtherMaterial;
    glm::vec2 ObjectNewScale{1.25f, 1.5f};
    glm::vec2 ObjectDefaultScale{1.f, 1.f};
    // Seconds up, and as many down.
    float ScaleUpDownDuration = 0.15f;
    eng::Color color1 = eng::Color::White();
    // Half the pulse's period, seconds.
    float duration = 0.35f;
    float SwitchDelay = 0.25f;

    void ColorChangeFunction();
    [[nodiscard]] bool Ready() const { return ready_; }

    static constexpr float kReadySeconds = 1.f;
    static constexpr float kPulseStep = 0.01f;

  protected:
    void Awake() override;

  private:
    eng::Routine getReady();
    eng::Routine highlight();
    void SwapColors() const;
    void PulseColors(float t) const;
    void RestoreColors() const;
    void ShowNextParticle();

    std::vector<eng::Color> modelColors_;
    std::vector<eng::Handle<eng::GameObject>> particles_;
    size_t nextParticle_ = 0;
    bool ready_ = false;
    eng::RoutineHandle highlight_;
};

}  // namespace trove
