#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/Prefab.h"

#include <glm/vec2.hpp>

#include <vector>

namespace trove {

// The coin shower of the level-complete screen: a handful of coins burst around a point and fly,
// one after another, into the coin counter, which then shows the new balance. The coins are made
// once, when the handler wakes, and reused by every shower, so its fields must be set before it
// wakes: while the scene is built, or on an inactive object. CoinTarget should draw above what the
// coins cross, since they fly as its children.
class CurrencyAnimationHandler final : public eng::Component {
    TROVE_COMPONENT(CurrencyAnimationHandler)

  public:
    static inline CurrencyAnimationHandler* instance = nullptr;

    // One coin (a UI object; it gets a RectTransform if the template has none).
    Prefab CoinPrefab;
    int CoinTotalCreation = 4;
    // Where the idle coins wait, and the counter they fly into.
    eng::Handle<eng::GameObject> CoinParent;
    eng::Handle<eng::GameObject> CoinTarget;
    // The coins, in creation order.
    std::vector<eng::Handle<eng::GameObject>> Coins;

    // How hard the counter bumps when the balance on it changes (added to its scale; zero: no
    // bump), and for how long.
    glm::vec2 counterPunch{0.25f, 0.25f};
    float counterPunchSeconds = 0.35f;

    // Coin k (from 0) starts 0.04 s * k after the call, within 50 px of `InitialPosition` (SCREEN
    // pixels), and flies in 1 s, linearly, to `TargetPos` (CoinTarget's canvas units from its
    // pivot, y up) while its scale goes from `InitialScale` to `FinalScale`; it switches off on
    // arrival. The coin text refreshes 0.04 s * coins + 1 s after the call.
    void RunGemAnimation(glm::vec2 InitialPosition, glm::vec2 TargetPos, glm::vec2 InitialScale,
                         glm::vec2 FinalScale);

    static constexpr float kCoinStagger = 0.04f;
    static constexpr float kFlightSeconds = 1.f;
    static constexpr float kScatter = 50.f;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    eng::Routine refreshCounter(float afterSeconds);
    eng::TweenRef punch_;
};

}  // namespace trove
