#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace eng {
struct AudioClip;
}

namespace trove {

// A picture that flies to a target and hides itself on arrival (the shop's coins flying to the
// coin counter). UI objects fly in SCREEN space, world objects in world units.
class ImageMoveTowardTargetScript final : public eng::Component {
    TROVE_COMPONENT(ImageMoveTowardTargetScript)

  public:
    // Seconds of the flight.
    float MoveSpeed = 0.25f;

    // Flies to where `target` is now with `easetype`; on arrival runs `afterreacheventrun` (when
    // given) and hides itself. `audioclip`, `coincheck` and `scalesize` are accepted for the
    // callers' sake and change nothing.
    void SetData(eng::GameObject& target, std::function<void()> afterreacheventrun,
                 const eng::AudioClip* audioclip, eng::Ease easetype, bool coincheck, float scalesize);

  private:
    eng::TweenRef flight_;
};

}  // namespace trove
