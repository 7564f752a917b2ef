/*
 * Plays the feedback for a found object: the icon strip snaps to the object's cell, and after a
 * short pause the info popup, the flying picture and the coin animation start. The effects come
 * from pools owned by the UI manager, picked by index, and a missing entry drops only its own
 * effect. The game mode and isPopable decide which effects run. A find whose picture does not fly
 * is paid its coin here directly.
 */
#include "game/play/FoundObjectFeedback.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "game/play/AnimatdImage.h"
#include "game/play/InfoImage.h"
#include "game/play/PlayContext.h"
#include "game/play/SV_ObjectIcon.h"
#include "game/play/UIManagerTrove.h"
#include "game/play/UiLocalPosition.h"
#include "game/shell/widgets/CoinFlyAnimation.h"

#include <algorithm>

namespace trove {

namespace {

constexpr float kPopupSeconds = 0.2f;
constexpr float kPopupStartScale = 0.7f;
constexpr float kListSnapSeconds = 0.01f;
constexpr float kPause = 0.2f;
// The popup stays this far inside the screen's edges.
constexpr float kPopupMargin = 24.f;

template <typename T>
T* Entry(const std::vector<eng::Handle<T>>& pool, int index) {
    // An index outside the pool, or an entry whose object is gone, gives null, so callers test the
    // pointer and not the index.
    if (index < 0 || static_cast<size_t>(index) >= pool.size()) return nullptr;
    return pool[static_cast<size_t>(index)].Resolve();
}

// Switched on afresh, so its own fade-out starts over when a second find comes quickly.
void Reopen(eng::GameObject& object) {
    if (object.ActiveSelf()) object.SetActive(false);
    object.SetActive(true);
}

// The popup's pivot at `screen`, kept on screen.
void PlacePopup(eng::GameObject& popup, glm::vec2 screen) {
    eng::ui::RectTransform& rect = eng::ui::RectOf(popup);
    const glm::vec2 size = rect.Size();
    const glm::vec2 ref = popup.GetEngine().ReferenceSize();
    // The pivot's allowed range. A popup 200 wide with its pivot at 0.5 on a 1080 wide reference
    // gets 124 to 956, so a request for 1000 ends at 956.
    const glm::vec2 lo = size * rect.pivot + kPopupMargin;
    const glm::vec2 hi = ref - size * (glm::vec2{1.f, 1.f} - rect.pivot) - kPopupMargin;
    // For a popup too large to fit, hi falls below lo, which std::clamp does not allow. Raising hi
    // to lo pins the popup to the low edge plus its margin.
    rect.SetScreenPosition(
        {std::clamp(screen.x, lo.x, std::max(lo.x, hi.x)), std::clamp(screen.y, lo.y, std::max(lo.y, hi.y))});
}

void TweenPopup(eng::GameObject& popup, float scaleTo, float alphaTo, eng::Ease ease) {
    eng::tween::Scale(popup, scaleTo, kPopupSeconds).SetEase(ease);
    // A popup without a CanvasGroup still scales; it just does not fade.
    if (auto* group = popup.GetComponent<eng::ui::CanvasGroup>())
        eng::tween::Fade(*group, alphaTo, kPopupSeconds).SetEase(ease);
}

void StartCoin(CoinFlyAnimation* coin, glm::vec2 at) {
    if (!coin) return;
    coin->GetGameObject().SetActive(true);
    coin->AnimateCoins(at);
}

}  // namespace

int NextPoolIndex(int current, size_t size) {
    if (size == 0) return 0;
    // Wraps round: in a pool of 3, 0 gives 1 and 2 gives 0. A negative index also ends at 0 or,
    // from -1, steps to it.
    const int next = current + 1;
    return next < 0 || static_cast<size_t>(next) >= size ? 0 : next;
}

// The icon comes as a handle and the feedback by value because the routine outlives the call that
// starts it; references could dangle across the wait.
eng::Routine GetSnapToPositionToBringChildIntoView(eng::Handle<SV_ObjectIcon> child, int CurrentIconeNum,
                                                   FoundObjectFeedback feedback) {
    UIManagerTrove* ui = UIManagerTrove::instance;
    if (!ui) co_return;
    {
        // These raw pointers stay inside the block so that none is used after the wait. If the
        // icon or its cell is gone, only the snap is skipped.
        eng::ui::ScrollRect* scroll = ui->scrollRect.Resolve();
        eng::ui::RectTransform* content = scroll ? scroll->content.Resolve() : nullptr;
        SV_ObjectIcon* icon = child.Resolve();
        eng::ui::RectTransform* cell = icon ? icon->objRectTransform.Resolve() : nullptr;
        if (content && cell) {
            uilocal::ForceLayout(ui->GetEngine());
            const float x = uilocal::SnapPositionFor(*scroll, *cell).x;
            if (!feedback.relaxingLevel)
                uilocal::LocalMove(*content, {x, uilocal::LocalPosition(*content).y}, kListSnapSeconds)
                    .SetEase(eng::Ease::OutBack);
        }
    }
    // Far longer than the 0.01 s snap, so the strip has settled before the picture takes off.
    co_await eng::Wait(kPause);

    // Looked up again, since the UI may have been taken down or replaced during the pause.
    ui = UIManagerTrove::instance;
    if (!ui) co_return;
    eng::Engine& engine = ui->GetEngine();
    InfoImage* infoImage = Entry(ui->infoImg, ui->infoImageCount);
    eng::GameObject* popup = infoImage ? &infoImage->GetGameObject() : nullptr;
    AnimatdImage* flying = Entry(ui->AnimatedImage, feedback.animPoolNum);
    CoinFlyAnimation* coin = Entry(ui->coinCollectionAnimation, feedback.coinsPoolNum);

    if (play::CurrentMode() == GameMode::CH_Special) {
        if (feedback.isPopable) {
            if (popup) {
                popup->SetActive(false);
                TweenPopup(*popup, kPopupStartScale, 0.f, eng::Ease::InQuad);
            }
            if (flying) flying->GetGameObject().SetActive(false);
            if (coin) coin->GetGameObject().SetActive(false);
            // This branch returns before StartCoin, so the coin is paid without a flight or a coin
            // animation.
            play::PayFindCoin(engine);
            co_return;
        }
        if (popup) {
            PlacePopup(*popup, feedback.InfoPanelPos);
            Reopen(*popup);
            TweenPopup(*popup, 1.f, 0.f, eng::Ease::OutQuad);
        }
        if (flying) {
            flying->GetGameObject().SetActive(true);
            flying->AnimateFlyingImage_SpecialLevels(feedback.HitPos, feedback.itemSprite);
        } else {
            play::PayFindCoin(engine);
        }
    } else {
        if (popup) {
            PlacePopup(*popup, feedback.InfoPanelPos);
            // During the first level's tutorial the popup stays hidden.
            if (play::TutorialPlayed(engine)) {
                // Small and clear before it is switched on, so the tween has something to grow
                // from and the popup does not flash at full size.
                popup->GetTransform().SetLocalScale(kPopupStartScale);
                if (auto* group = popup->GetComponent<eng::ui::CanvasGroup>()) group->alpha = 0.f;
                Reopen(*popup);
                TweenPopup(*popup, 1.f, 1.f, eng::Ease::OutQuad);
            }
        }
        if (flying) {
            flying->GetGameObject().SetActive(true);
            flying->AnimateFlyingImage(feedback.HitPos, CurrentIconeNum);
        } else {
            // No flight to land: the find still pays its coin.
            play::PayFindCoin(engine);
        }
    }
    // Both modes end here, except for the popable case above.
    StartCoin(coin, feedback.coinAnimationPos);
}

}  // namespace trove
