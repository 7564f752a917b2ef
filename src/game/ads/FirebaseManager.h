#pragma once

#include <cstdint>
#include <string>

namespace trove {

// Remote configuration as the game reads it: typed getters by key and the named getters of the
// game's tuning values. Until Firebase is ready every getter answers its own fallback, which is
// also what a device where Firebase never starts keeps getting. Nothing here starts Firebase: the
// ads layer's start-up does, and that start-up is not in the game.
class FirebaseManager {
  public:
    // True once the in-app defaults are registered; the getters then answer from the service.
    static inline bool _FirebaseOkToUse = false;

    [[nodiscard]] static int64_t getRemoteLong(const std::string& key, int64_t DefaultValue);
    [[nodiscard]] static bool getRemoteValuebool(const std::string& key, bool DefaultValue);
    [[nodiscard]] static double getValueDouble(const std::string& key, double DefaultValue);
    [[nodiscard]] static std::string getValueString(const std::string& key, const std::string& DefaultValue);

    [[nodiscard]] static double getFirstAdItemCountValue();         // "ItemCountForFirstAd"
    [[nodiscard]] static std::string GetLevelOrderString();         // "LevelOrder"
    [[nodiscard]] static bool getCloudsEnabledDisabledValue();      // "CloudsEnabledValue"
    [[nodiscard]] static double getItemCountValue();                // "ItemCount"
    [[nodiscard]] static bool IsTesting();                          // "IsTesting"
    [[nodiscard]] static double getTestingAppVersionValue();        // "TestingAppVersion"
    [[nodiscard]] static double getFirstLevelABValue();             // "FirstLevelAB"
    [[nodiscard]] static double getTreasureBoxValue();              // "TreasureBoxValue"
    [[nodiscard]] static double getFirstLevelCountValue();          // "FirstLevelCount"
    [[nodiscard]] static double GetBgMusicValue();                  // "BgMusicValue"
    [[nodiscard]] static bool getInGameRewarded_Items();            // "InGameRewarded_Items"
    [[nodiscard]] static bool IsDailyMissionButtonEnabled();        // "DailyMissionButtonEnabled"
    [[nodiscard]] static double LevelToUnlockDailyMission_Value();  // "LevelToUnlockDailyMission"
    [[nodiscard]] static double MinZoomValueFirstLevel_Value();     // "MinZoomValueFirstLevel"
    [[nodiscard]] static bool IsChallengeModeLocked();              // "IsChallengeModeLocked"
};

}  // namespace trove
