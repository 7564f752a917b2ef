#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Signal.h"

#include <optional>

namespace eng {
class Engine;
}

namespace eng::ui {
class Text;
}

namespace trove {

class UIManager;

// Mirrors the coin balance on the home screen's coin text. The saved "Coins" is the truth: other
// parts of the game (coin rewards, shop purchases) write it directly, so every change here starts
// from a fresh read.
class GameCurrencyHandler final : public eng::Component {
    TROVE_COMPONENT(GameCurrencyHandler)

  public:
    using _Delegate = eng::Signal<>;

    // The live handler, or null outside the gameplay scene.
    static inline GameCurrencyHandler* instance = nullptr;

    // The balance as last read or written here.
    int Coins = 0;
    // Invoke to make the coin text refresh (the coin shower does when its coins land).
    _Delegate Update_;
    eng::Handle<UIManager> UI;
    // The home screen's coin text; the main menu's UI manager hands over its CoinText.
    eng::Handle<eng::ui::Text> CoinText;

    // Changes the saved balance by `amount` (either sign), within 0 and savedrange::kCountMax, and
    // shows it.
    void AddToCoins(int amount);
    // Writes the balance shown into the coin text as a plain decimal number.
    void UpdateUI();

    // While coins fly to the counter, the counters show `shown` instead of the saved balance; the
    // release shows the saved one again.
    void HoldShownCoins(int shown);
    void ReleaseShownCoins();
    // The balance the coin counters show: the held one during a flight, else the saved one.
    [[nodiscard]] static int ShownCoins(eng::Engine& engine);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    [[nodiscard]] int ReadCoins() const;
    void WriteCoins(int value);
    std::optional<int> held_;
};

}  // namespace trove
