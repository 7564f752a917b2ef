#pragma once

#include "engine/Component.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

namespace trove {

// Hides its object a while after it is shown (a toast, a hint). With useAnimations it first
// shrinks and fades its image out; once hidden it takes back the scale and alpha it had before,
// so the next show looks like the first.
class DelayDisable final : public eng::Component {
    TROVE_COMPONENT(DelayDisable)

  public:
    // Seconds shown before it goes.
    float Delay = 2.f;
    bool useAnimations = true;

    static constexpr glm::vec2 kShrinkTo{0.7f, 0.7f};
    static constexpr float kShrinkSeconds = 0.3f;
    static constexpr float kFadeSeconds = 0.2f;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Hide();

    glm::vec2 restScale_{1.f, 1.f};
    float restAlpha_ = 1.f;
    bool hiding_ = false;
    bool animated_ = false;  // this show shrinks and fades
    eng::TweenRef timer_;
    eng::TweenRef shrink_;
    eng::TweenRef fade_;
};

}  // namespace trove
