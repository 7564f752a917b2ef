#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/tween/Ease.h"

#include <glm/vec2.hpp>

#include <vector>

namespace eng::ui {
class RectTransform;
}

namespace trove {

// Slides a set of UI rects, one after another, from their start to their end anchored positions
// (a panel's buttons coming in, say), and back.
class AssignMultiplePosition final : public eng::Component {
    TROVE_COMPONENT(AssignMultiplePosition)

  public:
    std::vector<eng::Handle<eng::ui::RectTransform>> ObjToPosition;
    // Anchored positions (canvas units, y up), one per object.
    std::vector<glm::vec2> PositionsStart;
    std::vector<glm::vec2> PositionsEnd;
    // Seconds each slide takes.
    float speed = 0.5f;
    // Slide in every time the component is enabled.
    bool OnEnableBool = false;
    // Seconds between one object's start and the next one's.
    float DelayFactor = 0.1f;
    // Seconds before the first object starts.
    float initialDelay = 0.f;
    eng::Ease SpeedType = eng::Ease::Linear;

    // Puts every object at its start and slides it to its end, staggered.
    void AssignPosition();
    // Slides every object from where it is back to its start, staggered the same way.
    void CloseEverything();

  protected:
    void OnEnable() override;
    // The slides pause; the next AssignPosition or CloseEverything replaces them.
    void OnDisable() override;

  private:
    void Slide(bool fromStart);
};

}  // namespace trove
