#include "game/core/GameData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/json/Records.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/SavedKeys.h"

namespace trove {

namespace {
constexpr int kDefaultLevel = 1;
constexpr int kDefaultLevelIndex = 1;
constexpr int kDefaultAttemptRate = 1;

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
    if (instance == this) instance = nullptr;
}

eng::SettingsStore& GameData::Store() const {
    return GetEngine().Settings();
}

void GameData::Initialization() {
    if (GameVersionHasKey(1)) return;
    SetGameVerionKey(1, 1);
    SetCoins(0);
    SetLevelNumber(1);
}

bool GameData::GameVersionHasKey(int veriosnnumber) const {
    return Store().HasKey(VersionKey(veriosnnumber));
}
void GameData::SetGameVerionKey(int veriosnnumber, int value) {
    Store().SetInt(VersionKey(veriosnnumber), value);
}
int GameData::GetGameVersionKey(int veriosnnumber) const {
    return Store().GetInt(VersionKey(veriosnnumber), 0);
}

void GameData::SetCoins(int value) {
    Store().SetInt(GamePlayerPrefKeys::Coins, value);
}
int GameData::GetCoins() const {
    return Store().GetInt(GamePlayerPrefKeys::Coins, 0);
}

void GameData::SetLevelNumber(int value) {
    Store().SetInt(GamePlayerPrefKeys::Level, value);
}
int GameData::GetLevelNumber() const {
    return Store().GetInt(GamePlayerPrefKeys::Level, kDefaultLevel);
}

void GameData::SetLevelNumberIndex(int value) {
    Store().SetInt(GamePlayerPrefKeys::LevelsIndex, value);
}
int GameData::GetLevelNumberIndex() const {
    return Store().GetInt(GamePlayerPrefKeys::LevelsIndex, kDefaultLevelIndex);
}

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
    Store().SetInt(GamePlayerPrefKeys::LevelAttemptRate, count);
}
int GameData::GetLevelAttemptRate() const {
    return Store().GetInt(GamePlayerPrefKeys::LevelAttemptRate, kDefaultAttemptRate);
}

}  // namespace trove
