/*
 * Flies the coin pictures to the counter while the shown balance climbs from coinsFrom to coinsTo.
 * Enabling the object holds the counters at the old balance and starts Fly, which launches the
 * coins one by one; their landings come back through Landed. Fly ends by switching the object off,
 * and OnDisable then releases the counters and puts the pictures back. SetInitialPosition has to
 * run while the coins are at rest, before the first flight.
 */
#include "game/shell/CoinsAnimationForStore.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/shell/widgets/ImageMoveTowardTargetScript.h"

#include <cstdint>

namespace trove {

void CoinsAnimationForStore::SetInitialPosition() {
    initialPos.clear();
    for (const auto& handle : coinsImageTransform) {
        const eng::ui::RectTransform* rect = handle.Resolve();
        // A missing rect still adds an entry, because PutCoinsBack matches initialPos to
        // coinsImage by index.
        initialPos.push_back(rect ? rect->anchoredPosition : glm::vec2{0.f, 0.f});
    }
}

void CoinsAnimationForStore::OnEnable() {
    if (GameCurrencyHandler* currency = GameCurrencyHandler::instance) currency->HoldShownCoins(coinsFrom);
    StartCoroutine(Fly());
}

// Switched off early (the scene goes, say): the counters show the saved balance again.
void CoinsAnimationForStore::OnDisable() {
    if (GameCurrencyHandler* currency = GameCurrencyHandler::instance) currency->ReleaseShownCoins();
    PutCoinsBack();
}

eng::Routine CoinsAnimationForStore::Fly() {
    eng::GameObject* target = FinalPos.Resolve();
    if (!target) {
        eng::LogWarn("CoinsAnimationForStore: no FinalPos to fly the coins to");
        GetGameObject().SetActive(false);
        co_return;
    }
    for (const auto& handle : coinsImage)
        if (eng::GameObject* coin = handle.Resolve()) coin->SetParent(target);

    const eng::ui::RectTransform* self = GetGameObject().GetComponent<eng::ui::RectTransform>();
    const glm::vec2 centre = self ? self->ScreenPosition() : glm::vec2{0.f, 0.f};
    const glm::vec2 spread =
        self ? glm::vec2{self->ScreenRect().w, self->ScreenRect().h} * kScatter : glm::vec2{0.f, 0.f};
    eng::Random& random = GetEngine().GetRandom();
    const int count = static_cast<int>(tempimagemove.size());
    for (int i = 0; i < count; ++i) {
        // The wait comes before the first coin too, so with four coins the launches fall at 0.05,
        // 0.10, 0.15 and 0.20 s.
        co_await eng::Wait(kStagger);
        ImageMoveTowardTargetScript* flier = tempimagemove[static_cast<size_t>(i)].Resolve();
        // Resolved again after the wait, as the target may have been destroyed while the routine
        // was suspended.
        target = FinalPos.Resolve();
        if (!flier || !target) continue;
        eng::GameObject& coin = flier->GetGameObject();
        coin.SetActive(true);
        if (auto* rect = coin.GetComponent<eng::ui::RectTransform>())
            rect->SetScreenPosition(
                centre + glm::vec2{random.Range(-spread.x, spread.x), random.Range(-spread.y, spread.y)});
        // The landing callback holds a handle, not a bare pointer, so a coin that lands after this
        // component is gone does nothing.
        flier->SetData(
            *target,
            [handle = eng::Handle<CoinsAnimationForStore>(this), landed = i + 1] {
                if (CoinsAnimationForStore* s = handle.Resolve()) s->Landed(landed);
            },
            nullptr, eng::Ease::InQuad, true, 1.f);
    }
    // Timed from the last launch, not from the landings: 1.25 s later the object goes off, and
    // with it any coin still in flight.
    co_await eng::Wait(kAfterLast);
    co_await eng::Wait(kLinger);
    GetGameObject().SetActive(false);
}

// The counters count towards the new balance coin by coin; the last coin shows the saved one.
void CoinsAnimationForStore::Landed(int landed) {
    GameCurrencyHandler* currency = GameCurrencyHandler::instance;
    const int count = static_cast<int>(tempimagemove.size());
    if (currency) {
        if (landed >= count) {
            currency->ReleaseShownCoins();
        } else {
            // From 100 to 150 with four coins the counters show 112, 125 and 137, and the fourth
            // landing releases them. Widening before the multiplication keeps the product from
            // overflowing int.
            const int64_t step = static_cast<int64_t>(coinsTo - coinsFrom) * landed / count;
            currency->HoldShownCoins(static_cast<int>(coinsFrom + step));
        }
    }
    eng::GameObject* target = FinalPos.Resolve();
    if (!target) return;
    // A bump still under way ends on its rest scale first, so bumps never creep.
    if (punch_.IsActive()) punch_.Kill(true);
    punch_ = eng::tween::PunchScale(*target, {0.12f, 0.12f}, 0.2f, 4, 0.5f);
}

void CoinsAnimationForStore::PutCoinsBack() {
    for (size_t i = 0; i < coinsImage.size(); ++i) {
        eng::GameObject* coin = coinsImage[i].Resolve();
        if (!coin) continue;
        coin->SetActive(false);
        // The parent is restored before the position, since the resting place is measured under
        // this object.
        coin->SetParent(&GetGameObject());
        if (i < initialPos.size())
            if (auto* rect = coin->GetComponent<eng::ui::RectTransform>())
                rect->anchoredPosition = initialPos[i];
    }
}

}  // namespace trove
