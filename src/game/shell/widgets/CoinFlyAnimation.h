#pragma once

#include "engine/Component.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

namespace trove {

// The little coin that rises from a found object and fades away. Goes on a UI object with an
// Image (the coin picture).
class CoinFlyAnimation final : public eng::Component {
    TROVE_COMPONENT(CoinFlyAnimation)

  public:
    // Canvas units risen, and the timings of the rise and of the fade that follows it.
    static constexpr float kRise = 100.f;
    static constexpr float kRiseSeconds = 0.8f;
    static constexpr float kFadeDelay = 0.4f;
    static constexpr float kFadeSeconds = 1.f;

    // Starts at `startpos` (SCREEN pixels) fully shown, rises and fades out.
    void AnimateCoins(glm::vec2 startpos);

  private:
    eng::TweenRef rise_;
    eng::TweenRef fade_;
};

}  // namespace trove
