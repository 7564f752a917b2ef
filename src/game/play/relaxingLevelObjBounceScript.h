#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/tween/Ease.h"

#include <vector>

namespace trove {

// The showcase at the end of a relaxing level: its featured objects bounce one after another
// before the result screen. Switched on by the level run when the level completes; while it
// plays, the level screen's bottom panel and home button are hidden.
class relaxingLevelObjBounceScript final : public eng::Component {
    TROVE_COMPONENT(relaxingLevelObjBounceScript)

  public:
    static constexpr float kBounceHeight = 30.f;  // up, in the objects' own units (canvas units for UI)

    float delayInBetween = 0.2f;  // seconds between the starts of two objects
    float durationOfEach = 0.5f;  // seconds up (and as many back down)
    eng::Ease animationEase = eng::Ease::OutQuad;
    std::vector<eng::Handle<eng::GameObject>> objects;  // in bounce order
    eng::Handle<eng::GameObject> backGroundPanel;       // the level screen's, when not set
    eng::Handle<eng::GameObject> HomeBtn;
    float tempDelay = 0.f;  // when the next object starts, seconds after the showcase

    // After `delay` + 0.5 s: the showcase goes off, the bottom panel and home button come back.
    void closeMe(float delay);

  protected:
    void OnEnable() override;

  private:
    eng::Routine CloseAfter(float seconds);
};

}  // namespace trove
