#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/gfx/Texture.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

namespace eng::ui {
class Image;
}

namespace trove {

// A copy of a found object's picture that flies from the tap into the icon list (or, in special
// challenges, to the progress text, followed by a coin to the coin counter). Each flight pays the
// find's coin when it lands. Lives in the flying-image pool of UIManagerTrove.
class AnimatdImage final : public eng::Component {
    TROVE_COMPONENT(AnimatdImage)

  public:
    eng::Handle<eng::ui::Image> myImg;

    static constexpr float kFlightSeconds = 1.f;
    static constexpr float kFlightScale = 1.5f;
    static constexpr float kRestScale = 0.75f;
    static constexpr float kIconBump = 1.25f;
    static constexpr float kIconBumpSeconds = 0.15f;
    static constexpr float kListElasticity = 0.2f;
    // The first icon's elasticity waits this long (the list may still be springing back to it).
    static constexpr float kFirstIconElasticityDelay = 2.f;

    // Flies the picture of icon `iconNum` (position in UIManagerTrove::SV_IconList) from `startPos`
    // (SCREEN pixels) into that icon, which then shows its new count.
    void AnimateFlyingImage(glm::vec2 startPos, int iconNum);
    // Flies `itemSprite` to the progress text, then the coin icon to the coin counter.
    void AnimateFlyingImage_SpecialLevels(glm::vec2 startPos, eng::Sprite itemSprite);
    // The icon list's scroll elasticity := 0.2.
    void changeElasticity();

  private:
    void Launch(glm::vec2 startPos, glm::vec2 targetScreen);
    void Land();
    eng::TweenRef move_;
    eng::TweenRef scale_;
};

}  // namespace trove
