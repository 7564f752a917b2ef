#pragma once

#include "services/RemoteDocument.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace eng {
class Engine;
}

namespace trove {

class FirebaseHandOffs;

// Remote configuration as the game reads it: the in-app defaults, the start and fetch of the
// remote-configuration service, the hand-offs after each fetch, typed getters by key and the named
// getters of the game's tuning values. Until the service is ready every getter answers its own
// fallback, which is also what a run where the service cannot start keeps getting. Main thread only.
class FirebaseManager {
  public:
    using Defaults = svc::RemoteValues;
    // Adds the game's own defaults to the dictionary before it is registered.
    using CustomDefaultsHook = std::function<void(Defaults&)>;
    // Runs after each fetch, once the configuration has been applied.
    using GameLogicHook = std::function<void()>;

    // The last fetched document is used instead of asking again while it is younger than this.
    static constexpr std::chrono::seconds kCacheExpiration = std::chrono::hours(12);
    // The saved key of the no-internet switch, written after each fetch.
    static constexpr std::string_view kEnableNoInternetCheckKey = "EnableNoInternetCheck";
    // The built-in LTV threshold document ("LTVjson_Android" may replace it).
    static constexpr std::string_view kBuiltInLtvJson =
        R"({"ltvjson":{"AdLTV_OneDay_Top10Percent":0.035131999931763858,)"
        R"("AdLTV_OneDay_Top20Percent":0.013849999872036278,"AdLTV_OneDay_Top30Percent":0.0071549999993294477,)"
        R"("AdLTV_OneDay_Top40Percent":0.0039739999629091471,"AdLTV_OneDay_Top50Percent":0.0024639999028295279}})";

    // True once the in-app defaults are registered; the getters then answer from the service.
    static inline bool _FirebaseOkToUse = false;
    // The start-up is handed to the open-ad manager once per run; the first hand-off clears it.
    static inline bool canCallStartUpScene = true;
    // True from the start until the fetch has been handled (whether it succeeded or not).
    static inline bool fetchInProgress = false;
    // The key -> value dictionary registered as the in-app defaults.
    static inline Defaults defaults;
    // The ads configuration text: the built-in resource at the start, the remote value after a fetch.
    static inline std::string AdsJson;
    // The LTV threshold document: the built-in one at the start, the remote value after a fetch.
    static inline std::string LTVjson;
    static inline CustomDefaultsHook customRemoteValuesFuntion;
    static inline GameLogicHook setGameLogicRemoteValuesFuntion;
    // UTC seconds of the last in-level ad pause start; INT64_MIN is "never", so the first check of a
    // run passes.
    static inline int64_t Time1ForAds = INT64_MIN;

    // Starts the service: the built-in texts, the 5 s back-up, the defaults, then the fetch with its
    // 12-hour cache, whose activation and FetchComplete run on a later frame in a routine of the
    // hand-offs' owner. Without an installed service the run goes on the getters' fallbacks and the
    // start-up is handed on at once.
    static void InitializeFirebase(eng::Engine& engine, FirebaseHandOffs& handOffs);
    // The hand-offs after a fetch, whether it succeeded or not.
    static void FetchComplete(eng::Engine& engine, FirebaseHandOffs& handOffs);
    // Stores the two game hooks.
    static void setFirebaseRemoteValuesGameLogicFN(CustomDefaultsHook customRemoteValues,
                                                   GameLogicHook gameLogicRemoteValues);
    // Back to "not started" for a new run of the app in the same process (a relaunch, a test).
    static void Restart();

    // The in-level ad pause: true, and a new pause starts, when more than remote "SDK_adTimerInter"
    // seconds have passed since the last one began.
    [[nodiscard]] static bool isDealayCompleteForAds(int64_t nowUtc);
    static void setTime1ForAds(int64_t nowUtc);

    // Before the service is ready these give `DefaultValue`; afterwards the activated remote value,
    // else the in-app default, else 0, false, 0.0 or the empty text. A value of the wrong type is
    // logged and read as the in-app default instead.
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

    // The in-app defaults of the key table, in its order, with `adsConfig` as "AdsConfig".
    [[nodiscard]] static Defaults BuiltInDefaults(const std::string& adsConfig);
};

}  // namespace trove
