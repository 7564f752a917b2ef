/*
 * Keeps the player's progress in the settings store, with no copy held in the component. Numbers
 * go through ReadSaved and WriteSaved with a key and a range, and the level order goes through a
 * small JSON record. Awake publishes the instance and then seeds the first-run values. The getter
 * and setter of a pair have to name the same key and range.
 */
#include "game/core/GameData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/json/Records.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedNumbers.h"

namespace trove {

namespace {
std::string VersionKey(int version) {
    return savedkeys::GameVersion(version);
}
}  // namespace

std::string ToJson(const LevelRandomization& record) {
    return eng::WriteJson({{"order", record.order}});
}

LevelRandomization LevelRandomizationFromJson(const std::string& text) {
    if (text.empty()) return {};
    std::string error;
    const auto json = eng::ParseJson(text, error);
    if (!json || !json->is_object()) {
        // Well-formed JSON that is no record, such as [1,2], has no parse message to show, so the
        // text itself is logged.
        eng::LogWarn("GameData: saved level order is not a record ({}); using none",
                     error.empty() ? text : error);
        return {};
    }
    return {eng::Get<std::vector<int32_t>>(*json, "order", {})};
}

void GameData::Awake() {
    instance = this;
    Initialization();
}

void GameData::OnDestroy() {
    // A newer GameData may already have taken the pointer in its Awake; clearing it then would
    // hide the live one.
    if (instance == this) instance = nullptr;
}

eng::SettingsStore& GameData::Store() const {
    return GetEngine().Settings();
}

void GameData::Initialization() {
    // Only the presence of the key counts, not its value. Without this return, each new GameData
    // would reset coins and level.
    if (GameVersionHasKey(1)) return;
    SetGameVerionKey(1, 1);
    SetCoins(0);
    SetLevelNumber(1);
}

bool GameData::GameVersionHasKey(int veriosnnumber) const {
    return Store().HasKey(VersionKey(veriosnnumber));
}
void GameData::SetGameVerionKey(int veriosnnumber, int value) {
    WriteSaved(Store(), VersionKey(veriosnnumber), savedrange::VersionMark, value);
}
int GameData::GetGameVersionKey(int veriosnnumber) const {
    return ReadSaved(Store(), VersionKey(veriosnnumber), savedrange::VersionMark);
}

void GameData::SetCoins(int value) {
    WriteSaved(Store(), GamePlayerPrefKeys::Coins, savedrange::Coins, value);
}
int GameData::GetCoins() const {
    return ReadSaved(Store(), GamePlayerPrefKeys::Coins, savedrange::Coins);
}

void GameData::SetLevelNumber(int value) {
    WriteSaved(Store(), GamePlayerPrefKeys::Level, savedrange::LevelNumber, value);
}
int GameData::GetLevelNumber() const {
    return ReadSaved(Store(), GamePlayerPrefKeys::Level, savedrange::LevelNumber);
}

// Has its own key but shares the range of the level number, so a change to that range affects
// both.
void GameData::SetLevelNumberIndex(int value) {
    WriteSaved(Store(), GamePlayerPrefKeys::LevelsIndex, savedrange::LevelNumber, value);
}
int GameData::GetLevelNumberIndex() const {
    return ReadSaved(Store(), GamePlayerPrefKeys::LevelsIndex, savedrange::LevelNumber);
}

// Looks at the key alone, so it is true even when the saved text is unreadable and the getter
// returns an empty order.
bool GameData::LevelRandomizationOrderHasKey() const {
    return Store().HasKey(GamePlayerPrefKeys::LevelsRandomizationOrder);
}
void GameData::SetLevelRandomizationOrder(const LevelRandomization& LR) {
    Store().SetString(GamePlayerPrefKeys::LevelsRandomizationOrder, ToJson(LR));
}
LevelRandomization GameData::GetLevelRandomizationOrder() const {
    return LevelRandomizationFromJson(Store().GetString(GamePlayerPrefKeys::LevelsRandomizationOrder));
}

void GameData::SetLevelAttemptRate(int count) {
    WriteSaved(Store(), GamePlayerPrefKeys::LevelAttemptRate, savedrange::Attempts, count);
}
int GameData::GetLevelAttemptRate() const {
    return ReadSaved(Store(), GamePlayerPrefKeys::LevelAttemptRate, savedrange::Attempts);
}

}  // namespace trove
