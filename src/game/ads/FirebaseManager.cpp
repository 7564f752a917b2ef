#include "game/ads/FirebaseManager.h"

namespace trove {

// NOTE: a stand-in. The ads layer's remote-configuration service is not in the game: "ready" never
// comes and the typed getters answer the caller's default.

int64_t FirebaseManager::getRemoteLong(const std::string&, int64_t DefaultValue) {
    return DefaultValue;
}

bool FirebaseManager::getRemoteValuebool(const std::string&, bool DefaultValue) {
    return DefaultValue;
}

double FirebaseManager::getValueDouble(const std::string&, double DefaultValue) {
    return DefaultValue;
}

std::string FirebaseManager::getValueString(const std::string&, const std::string& DefaultValue) {
    return DefaultValue;
}

double FirebaseManager::getFirstAdItemCountValue() {
    return getValueDouble("ItemCountForFirstAd", 20);
}

std::string FirebaseManager::GetLevelOrderString() {
    return getValueString("LevelOrder", "CityBeach,CityPark,MiceWorld,Island,CutiePie,Room");
}

bool FirebaseManager::getCloudsEnabledDisabledValue() {
    return getRemoteValuebool("CloudsEnabledValue", true);
}

double FirebaseManager::getItemCountValue() {
    return getValueDouble("ItemCount", 4);
}

bool FirebaseManager::IsTesting() {
    return getRemoteValuebool("IsTesting", false);
}

double FirebaseManager::getTestingAppVersionValue() {
    return getValueDouble("TestingAppVersion", 1.23);
}

double FirebaseManager::getFirstLevelABValue() {
    return getValueDouble("FirstLevelAB", 0);
}

double FirebaseManager::getTreasureBoxValue() {
    return getValueDouble("TreasureBoxValue", 55);
}

double FirebaseManager::getFirstLevelCountValue() {
    return getValueDouble("FirstLevelCount", 70);
}

double FirebaseManager::GetBgMusicValue() {
    return getValueDouble("BgMusicValue", 1);
}

bool FirebaseManager::getInGameRewarded_Items() {
    return getRemoteValuebool("InGameRewarded_Items", true);
}

bool FirebaseManager::IsDailyMissionButtonEnabled() {
    return getRemoteValuebool("DailyMissionButtonEnabled", false);
}

double FirebaseManager::LevelToUnlockDailyMission_Value() {
    return getValueDouble("LevelToUnlockDailyMission", 2);
}

double FirebaseManager::MinZoomValueFirstLevel_Value() {
    return getValueDouble("MinZoomValueFirstLevel", 5);
}

bool FirebaseManager::IsChallengeModeLocked() {
    return getRemoteValuebool("IsChallengeModeLocked", true);
}

}  // namespace trove
