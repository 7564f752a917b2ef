#pragma once

#include "game/ads/LTVData.h"
#include "game/ads/Placeholders.h"
#include "services/AdmobNetwork.h"
#include "services/Analytics.h"
#include "services/MaxNetwork.h"
#include "services/RemoteDocument.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}

namespace trove {

class FirebaseHandOffs;
struct KarvexSettings;

// The facade's switches the hub obeys (they start as the facade's do). EnableByteBrew and
// isChildDirected are authored (assets/config/Analytics.json); the others come from the ads
// configuration's "Configs".
struct AnalyticsSwitches {
    bool EnableByteBrew = false;     // mirror to ByteBrew
    bool enableFirebaseLogs = true;  // level, power-up and ad events to Firebase
    bool LogAFExtraEvents = false;   // the extra attribution events
    bool isTestModeEnabled = false;  // the attribution service's debug logging
    bool isChildDirected = false;    // no TCF data collection, ad personalisation refused
    bool logAdRequests = false;      // MAX request events to Firebase
    bool logBannerAdData = false;    // MAX banner events to Firebase
};

// Remote configuration as the game reads it: the in-app defaults, the start and fetch of the
// remote-configuration service, the hand-offs after each fetch, typed getters by key and the named
// getters of the game's tuning values. Until the service is ready every getter answers its own
// fallback, which is also what a run where the service cannot start keeps getting.
//
// It is also the analytics hub: every event of the game and of the ads layer goes out here, to
// Firebase Analytics and, mirrored, to ByteBrew (ByteBrewHelper), with the ad revenue for the
// attribution service (Karvex_AppsFlyer). The hub owns the event names, the parameters with their
// types and the gating rules; nothing goes to Firebase before `_FirebaseOkToUse`. Main thread only.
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

    enum class AdStatus { AdRequest = 0, AdClick = 1, AdPaid = 2, AdFailedToShow = 3 };
    enum class AdFormats {
        Banner = 0,
        MedRect = 1,
        OpenAd = 2,
        Interestitial = 3,
        RewardedVideo = 4,
        RewardedInterestitial = 5
    };
    enum class LevelStatus { LevelStart = 0, LevelFailed = 1, LevelComplete = 2, LevelSkip = 3 };
    enum class LevelType { Classic = 0, Boss, Multiplayer, Challenge, MetaGame, Puzzle, Mode1, Mode2, Mode3 };
    enum class LevelFailReason { NotApplicable = 0, OutOfTime, OutOfMoves, Collided, OutOfHealth };
    enum class PowerUpNames {
        PowerUp1 = 0,
        PowerUp2,
        PowerUp3,
        PowerUp4,
        PowerUp5,
        PowerUp6,
        PowerUp7,
        PowerUp8,
        PowerUp9,
        PowerUp10
    };

    using Switches = AnalyticsSwitches;
    static inline Switches switches;

    // The level context of the last progression call; memory only, fresh each run.
    static inline int currentLevelNumber = -1;
    static inline std::string currentLevelType = "Default";
    static inline std::string currentLevelStatus = "Default";
    // The five LTV thresholds (US dollars), from the built-in LTV JSON until a remote one is read.
    static inline LTVData ltvData = BuiltInLTVData();
    static inline double LtvDay1Top10 = ltvData.AdLTV_OneDay_Top10Percent;
    static inline double LtvDay1Top20 = ltvData.AdLTV_OneDay_Top20Percent;
    static inline double LtvDay1Top30 = ltvData.AdLTV_OneDay_Top30Percent;
    static inline double LtvDay1Top40 = ltvData.AdLTV_OneDay_Top40Percent;
    static inline double LtvDay1Top50 = ltvData.AdLTV_OneDay_Top50Percent;
    // The last LTV threshold event sent; empty before the first.
    static inline std::string thresholdEventName;

    // Back to a fresh run's hub: context, thresholds and switches as they start.
    static void ResetAnalytics();

    // The facade's analytics calls arrive here unchanged.
    static void logEvent(std::string_view eventName);
    static void logEventWithStringValueParameter(std::string_view eventName, std::string_view parameterName,
                                                 std::string_view parameterValue);
    static void logEventWithIntValueParameter(std::string_view eventName, std::string_view parameterName,
                                              int64_t parameterValue);
    // A Firebase event with parameters of their own types, in order ("ad_impression"); no mirror.
    static void logEventWithParameters(std::string_view eventName,
                                       const std::vector<svc::AnalyticsParam>& params);
    static void logLevelProgression(LevelStatus levelStatus, LevelType levelType, int LevelNumber,
                                    LevelFailReason levelFailReason);
    static void logPowerUpUsage(PowerUpNames PowerUpNameStanderdized, std::string_view powerUpNameAsPerGame);
    // The ad-data reports of the two networks: a request, a click, a paid impression or a show that
    // could not happen, of one format at one placement. The value or the info is given where the
    // network gave one.
    static void logAdmobData(AdStatus status, AdFormats format, Placeholders placement,
                             const svc::AdmobAdValue* value = nullptr);
    static void logMaxAdData(AdStatus status, AdFormats format, Placeholders placement,
                             const svc::MaxAdInfo* info = nullptr);
    // "AdRequest", "Interestitial" and so on.
    [[nodiscard]] static std::string_view AdStatusName(AdStatus status);
    [[nodiscard]] static std::string_view AdFormatName(AdFormats format);
    [[nodiscard]] static std::string_view LevelStatusName(LevelStatus status);
    [[nodiscard]] static std::string_view LevelTypeName(LevelType type);
    [[nodiscard]] static std::string_view LevelFailReasonName(LevelFailReason reason);
    [[nodiscard]] static std::string_view PowerUpName(PowerUpNames name);

    // The hub's switches from the configuration's "Configs" as the ads layer holds them.
    static void ApplyAnalyticsSwitches(const KarvexSettings& settings);
    // Reads an LTV threshold JSON into the five thresholds. A text that cannot be read, or whose
    // thresholds are missing, negative or not numbers, leaves them as they were (false, one log line).
    static bool SetLTVThresholds(std::string_view json);
    // The LTV threshold events between two accumulated revenues (US dollars), lowest first.
    static void LogTcpaFirebaseAdRevenueEvent(double previous, double current, std::string_view format);
    // Hands a paid revenue (US dollars) to the facade's LTV accumulator. Any thread.
    static void AddToUserLevelLTV(double value, std::string_view format);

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
