/*
 * Restarts a UI object's rise and fade from a given screen point, keeping both tweens so that the
 * next call can cancel them.
 */
#include "game/shell/widgets/CoinFlyAnimation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace trove {

void CoinFlyAnimation::AnimateCoins(glm::vec2 startpos) {
    eng::GameObject& self = GetGameObject();
    // A coin still rising from the last find starts over.
    rise_.Kill();
    fade_.Kill();
    eng::ui::RectTransform& rect = eng::ui::RectOf(self);
    self.GetTransform().SetLocalScale(1.f);
    rect.SetScreenPosition(startpos);
    // The rise is measured from the anchored position, so the screen point must be set first.
    rise_ = eng::tween::AnchoredMove(rect, rect.anchoredPosition + glm::vec2{0.f, kRise}, kRiseSeconds)
                .SetEase(eng::Ease::OutQuad);
    auto* image = self.GetComponent<eng::ui::Image>();
    if (!image) {
        eng::LogWarn("CoinFlyAnimation: '{}' has no image to fade", self.Name());
        return;
    }
    image->SetColor(eng::Color::White());
    // Fading runs from 0.4 s to 1.4 s, while the rise ends at 0.8 s.
    fade_ = eng::tween::Fade(*image, 0.f, kFadeSeconds).SetDelay(kFadeDelay);
}

}  // namespace trove
