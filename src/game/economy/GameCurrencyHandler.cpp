#include "game/economy/GameCurrencyHandler.h"

#include "engine/Engine.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/economy/OwedCoins.h"

#include <string>

namespace trove {

void GameCurrencyHandler::Awake() {
    instance = this;
    // No flight of the last run is in the air any more: what they owe is paid now.
    PayOwedCoins(GetEngine().Settings());
    Coins = ReadCoins();
    Update_.Add([this] { UpdateUI(); });
}

void GameCurrencyHandler::Start() {
    Update_.Invoke();
}

void GameCurrencyHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Through GameData when the scene has one; the same key straight from the store otherwise, so a
// screen without it still counts right.
int GameCurrencyHandler::ReadCoins() const {
    if (GameData::instance) return GameData::instance->GetCoins();
    return ReadSaved(GetEngine().Settings(), GamePlayerPrefKeys::Coins, savedrange::Coins);
}

void GameCurrencyHandler::WriteCoins(int value) {
    if (GameData::instance)
        GameData::instance->SetCoins(value);
    else
        WriteSaved(GetEngine().Settings(), GamePlayerPrefKeys::Coins, savedrange::Coins, value);
}

void GameCurrencyHandler::AddToCoins(int amount) {
    Coins = SavedSum(ReadCoins(), amount, savedrange::Coins);
    WriteCoins(Coins);
    UpdateUI();
}

void GameCurrencyHandler::UpdateUI() {
    Coins = ReadCoins();
    if (eng::ui::Text* text = CoinText.Resolve()) text->SetText(std::to_string(held_.value_or(Coins)));
}

void GameCurrencyHandler::HoldShownCoins(int shown) {
    held_ = shown;
    UpdateUI();
}

void GameCurrencyHandler::ReleaseShownCoins() {
    held_.reset();
    UpdateUI();
}

int GameCurrencyHandler::ShownCoins(eng::Engine& engine) {
    if (instance && instance->held_) return *instance->held_;
    return ReadSaved(engine.Settings(), GamePlayerPrefKeys::Coins, savedrange::Coins);
}

}  // namespace trove
