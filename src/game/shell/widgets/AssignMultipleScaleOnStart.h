#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/tween/Ease.h"

#include <glm/vec2.hpp>

#include <vector>

namespace trove {

// Pops a set of objects in one after another: each scale jumps to ScaleStart and grows to ScaleEnd.
class AssignMultipleScaleOnStart final : public eng::Component {
    TROVE_COMPONENT(AssignMultipleScaleOnStart)

  public:
    std::vector<eng::Handle<eng::GameObject>> ObjToScale;
    glm::vec2 ScaleStart{0.f, 0.f};
    glm::vec2 ScaleEnd{1.f, 1.f};
    // Seconds each pop takes.
    float speed = 0.3f;
    // Pop in every time the component is enabled.
    bool OnEnableBool = false;
    // Seconds between one object's start and the next one's.
    float DelayFactor = 0.1f;
    // Seconds before the first object starts.
    float initialDelay = 0.f;
    eng::Ease SpeedType = eng::Ease::Linear;

    void AssignScales();

  protected:
    void OnEnable() override;
    // The pops pause; the next AssignScales replaces them.
    void OnDisable() override;
};

}  // namespace trove
