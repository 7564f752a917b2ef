/*
 * Keeps a pool of coins made in Awake and sends them from a screen point to the counter.
 * RunGemAnimation places each coin, moves it under CoinTarget without a visible jump and starts
 * its move and scale tweens, each coin a little later than the last. It then starts
 * refreshCounter, which waits out the flights, announces the new balance and bumps the counter.
 */
#include "game/shell/CurrencyAnimationHandler.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/platform/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/economy/GameCurrencyHandler.h"

#include <algorithm>

namespace trove {

void CurrencyAnimationHandler::Awake() {
    instance = this;
    Coins.clear();
    eng::GameObject* parent = CoinParent.Resolve();
    if (!parent) {
        eng::LogWarn("CurrencyAnimationHandler: no CoinParent on '{}'; coins wait under it",
                     GetGameObject().Name());
        parent = &GetGameObject();
    }
    // A negative CoinTotalCreation counts as zero.
    for (int i = 0; i < std::max(CoinTotalCreation, 0); ++i) {
        eng::GameObject& coin = Instantiate(GetScene(), CoinPrefab, "Coin", parent);
        eng::ui::RectOf(coin).anchoredPosition = {0.f, 0.f};
        Coins.emplace_back(&coin);
    }
}

void CurrencyAnimationHandler::OnDestroy() {
    // Only the current instance clears the pointer, so destroying an older handler leaves a newer
    // one registered.
    if (instance == this) instance = nullptr;
}

void CurrencyAnimationHandler::RunGemAnimation(glm::vec2 InitialPosition, glm::vec2 TargetPos,
                                               glm::vec2 InitialScale, glm::vec2 FinalScale) {
    eng::GameObject* parent = CoinParent.Resolve();
    eng::GameObject* target = CoinTarget.Resolve();
    if (!target) {
        eng::LogWarn("CurrencyAnimationHandler: no CoinTarget to fly the coins to");
        return;
    }
    eng::Engine& engine = GetEngine();
    eng::Random& random = engine.GetRandom();
    const glm::vec2 targetPivot = eng::ui::RectOf(*target).pivot;
    float delay = 0.f;
    for (const auto& handle : Coins) {
        eng::GameObject* coin = handle.Resolve();
        if (!coin) continue;
        coin->SetActive(true);
        // An earlier shower left the coin under the counter, so it goes back first; without a
        // CoinParent it stays where it is.
        if (parent) coin->SetParent(parent);
        eng::ui::RectTransform& rect = eng::ui::RectOf(*coin);
        const float dx = random.Range(-kScatter, kScatter);
        const float dy = random.Range(-kScatter, kScatter);
        rect.SetScreenPosition(InitialPosition + glm::vec2{dx, dy});

        // Tweens left from an earlier shower would go on pulling the coin against the new ones.
        engine.Tweens().Kill(coin->Id());
        // Re-anchored on the counter's pivot, so its anchored position is its place relative to it.
        const glm::vec2 screen = rect.ScreenPosition();
        coin->SetParent(target);
        rect.SetAnchors(targetPivot, targetPivot);
        // Changing parent and anchors changes what the anchored position means, so the screen
        // position read beforehand is written back and the flight starts where the coin was
        // placed.
        rect.SetScreenPosition(screen);
        coin->GetTransform().SetLocalScale(InitialScale);
        coin->GetTransform().SetLocalRotation(0.f);

        eng::tween::AnchoredMove(rect, TargetPos, kFlightSeconds)
            .SetDelay(delay)
            .SetEase(eng::Ease::Linear)
            .OnComplete([h = handle] {
                // A handle is captured because the coin may be destroyed during its flight.
                if (eng::GameObject* c = h.Resolve()) c->SetActive(false);
            });
        eng::tween::Scale(*coin, FinalScale, kFlightSeconds).SetDelay(delay).SetEase(eng::Ease::Linear);
        delay += kCoinStagger;
    }
    // With four coins the last one starts at 0.12 s and lands at 1.12 s; the refresh comes at 4 *
    // 0.04 + 1 = 1.16 s, just after it.
    StartCoroutine(refreshCounter(kCoinStagger * static_cast<float>(Coins.size()) + kFlightSeconds));
}

eng::Routine CurrencyAnimationHandler::refreshCounter(float afterSeconds) {
    co_await eng::Wait(afterSeconds);
    if (GameCurrencyHandler* currency = GameCurrencyHandler::instance) currency->Update_.Invoke();
    // Looked up only after the wait, as the counter may have gone meanwhile; the balance listeners
    // have been told by then either way.
    eng::GameObject* target = CoinTarget.Resolve();
    if (!target || (counterPunch.x == 0.f && counterPunch.y == 0.f)) co_return;
    // A bump still under way ends on its rest scale first, so bumps never creep.
    if (punch_.IsActive()) punch_.Kill(true);
    punch_ = eng::tween::PunchScale(*target, counterPunch, counterPunchSeconds, 6, 0.6f);
}

}  // namespace trove
