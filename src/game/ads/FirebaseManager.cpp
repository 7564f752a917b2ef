/*
 * Starts the remote-configuration service, waits for its fetch in a coroutine and hands the values
 * on to the ads layer and the game. InitializeFirebase loads the built-in texts and registers the
 * defaults, AwaitFetch opens the getters and follows the fetch, and FetchComplete applies the
 * result in a fixed order. The typed getters share one reader, Read, which depends on the static
 * flag _FirebaseOkToUse and the defaults dictionary. With no service installed the flag stays
 * false, the start-up is handed on at once and the getters answer with their callers' fallbacks.
 */
#include "game/ads/FirebaseManager.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/res/Resources.h"
#include "game/ads/FirebaseHandOffs.h"
#include "game/ads/KarvexLog.h"
#include "game/ads/KarvexSettings.h"
#include "game/ads/PlaceholderReader.h"
#include "services/RemoteConfig.h"

#include <fmt/format.h>

#include <exception>
#include <optional>

namespace trove {

namespace {

// Long texts (the two configuration documents) are logged by their size only.
constexpr size_t kLoggedTextLength = 120;

std::string Shown(const std::string& v) {
    if (v.size() <= kLoggedTextLength) return v;
    // A text of 500 characters shows its first 120, followed by "... (500 characters)".
    return fmt::format("{}... ({} characters)", v.substr(0, kLoggedTextLength), v.size());
}
std::string Shown(bool v) {
    return v ? "True" : "False";
}
std::string Shown(int64_t v) {
    return std::to_string(v);
}
std::string Shown(double v) {
    return fmt::format("{}", v);
}

// The service's answer for `key` converted by `as`: the activated remote value, else the in-app
// default, else `zero`. A value that does not read as the type falls through to the next one.
template <typename T, typename Convert>
T Read(const std::string& key, T DefaultValue, T zero, Convert as, const char* typeName) {
    // DefaultValue counts only while the service is not ready or not installed. After that a key
    // for which the service has no value gives `zero`: getValueDouble("SomeKey", 20) then answers
    // 0, not 20.
    if (!FirebaseManager::_FirebaseOkToUse) return DefaultValue;
    svc::RemoteConfig* service = svc::CurrentRemoteConfig();
    if (!service) return DefaultValue;
    T out = zero;
    if (const std::optional<svc::RemoteValue> v = service->GetValue(key)) {
        if (auto converted = as(v->value)) {
            out = *converted;
        } else {
            // The wrong type is logged, then the registered default is converted the same way. If
            // the key has no default, or that one does not convert either, `out` keeps `zero`.
            KarvexLog::error(
                fmt::format("Remote value of {} is not {}; using the in-app default.", key, typeName));
            const auto d = FirebaseManager::defaults.find(key);
            if (d != FirebaseManager::defaults.end())
                if (auto fallback = as(d->second)) out = *fallback;
        }
    }
    KarvexLog::log(fmt::format("Getting Remote Value for Key: {} Value:{}", key, Shown(out)));
    return out;
}

// The hand-offs that must run even when one step throws: each is its own line in the log.
template <typename F>
void Step(std::string_view what, F&& f) {
    // Runs the step at once and swallows whatever it throws, so a bad configuration document
    // cannot stop the open-ad logic or the attribution start further down.
    try {
        f();
    } catch (const std::exception& e) {
        KarvexLog::error(fmt::format("FetchComplete: {} failed: {}", what, e.what()));
    } catch (...) {
        KarvexLog::error(fmt::format("FetchComplete: {} failed", what));
    }
}

// The references live as long as the coroutine, so engine and hand-offs must outlive it; running
// it on the hand-offs' own component ties it to that owner. The service may disappear earlier,
// which is why it is compared with the current one before each use after a wait.
eng::Routine AwaitFetch(eng::Engine& engine, FirebaseHandOffs& handOffs, svc::RemoteConfig& service) {
    // The defaults are registered; the getters answer from the service from here on.
    co_await eng::NextFrame();
    // Set before the fetch ends, so during the wait the getters already answer from the service
    // with what it holds.
    FirebaseManager::_FirebaseOkToUse = true;
    KarvexLog::log("Firebase is ready");
    service.Fetch(FirebaseManager::kCacheExpiration);
    std::optional<svc::FetchResult> result;
    co_await eng::WaitUntil([&] {
        // This test must come before TakeFetchResult, because the reference may no longer be valid
        // once another service, or none, is installed. It also ends a wait that could otherwise
        // never finish.
        if (svc::CurrentRemoteConfig() != &service) return true;  // the service went away
        result = service.TakeFetchResult();
        return result.has_value();
    });
    if (!result) {
        KarvexLog::error("The remote configuration went away during the fetch.");
        // A lost service is treated as a failed fetch, so the switch below has a result to read
        // and FetchComplete still runs.
        result = svc::FetchResult{svc::FetchStatus::Failed, "the service went away"};
    }
    switch (result->status) {
        case svc::FetchStatus::Fetched:
            KarvexLog::log("Remote config fetched.");
            break;
        case svc::FetchStatus::FromCache:
            KarvexLog::log("Remote config answered from its cache.");
            break;
        case svc::FetchStatus::Failed:
            KarvexLog::error(
                fmt::format("Remote config fetch failed: {}; keeping the values in use.", result->detail));
            break;
    }
    // Activation is tried whatever the fetch status was; the comparison comes first so that a
    // service that went away is not called.
    if (svc::CurrentRemoteConfig() == &service && service.Activate())
        KarvexLog::log("Remote config activated.");
    FirebaseManager::FetchComplete(engine, handOffs);
}

}  // namespace

// Counts are stored as whole numbers although several named getters read them as double:
// "ItemCount" is held as 4 and getItemCountValue reads it through AsDouble.
FirebaseManager::Defaults FirebaseManager::BuiltInDefaults(const std::string& adsConfig) {
    Defaults d;
    d["AdDelay"] = int64_t{15};
    d["StartAdDelay"] = int64_t{8};
    d["ItemCountForFirstAd"] = int64_t{20};
    d["LevelOrder"] = std::string("CityBeach,Island,MiceWorld,CutiePie,CityPark,Room");
    d["CloudsEnabledValue"] = true;
    d["ItemCount"] = int64_t{4};
    d["IsTesting"] = false;
    d["TestingAppVersion"] = 1.23;
    d["FirstLevelAB"] = int64_t{0};
    d["TreasureBoxValue"] = int64_t{55};
    d["FirstLevelCount"] = int64_t{70};
    d["BgMusicValue"] = int64_t{1};
    d["InGameRewarded_Items"] = true;
    d["DailyMissionButtonEnabled"] = true;
    d["LevelToUnlockDailyMission"] = int64_t{2};
    d["MinZoomValueFirstLevel"] = int64_t{5};
    d["IsChallengeModeLocked"] = true;
    d["SubMap1"] = int64_t{8};
    d["SubMap2"] = int64_t{8};
    d["SubMap3"] = int64_t{8};
    d["LTVjson_Android"] = std::string(kBuiltInLtvJson);
    d["AdsConfig"] = adsConfig;
    return d;
}

// Order matters: the built-in texts are in place before anything can ask for them, the back-up
// timer runs before the service is looked up, and the defaults are registered before the fetch
// routine starts.
void FirebaseManager::InitializeFirebase(eng::Engine& engine, FirebaseHandOffs& handOffs) {
    LTVjson = std::string(kBuiltInLtvJson);
    (void)SetLTVThresholds(LTVjson);
    const auto asset = engine.GetResources().LoadNow(PlaceholderReader::kBuiltInPath);
    // A resource that is missing or did not load leaves an empty text, which then also becomes the
    // "AdsConfig" default.
    AdsJson = asset && asset->ok ? asset->text : std::string();
    // Once the start-up has been handed on there is nothing left for the back-up to do.
    if (canCallStartUpScene) handOffs.startFirebaseBackupCoroutine();

    svc::RemoteConfig* service = svc::CurrentRemoteConfig();
    if (!service) {
        KarvexLog::error("Could not resolve all Firebase dependencies: Unavailable");
        // No fetch will follow, so the steps FetchComplete would end with run here instead, and
        // the attribution service is told that the remote service is not available.
        handOffs.StartOpenAdLogic("Call from Default");
        handOffs.isInternetAvailable();
        handOffs.initAppsFlyer(false);
        return;
    }
    defaults = BuiltInDefaults(AdsJson);
    if (customRemoteValuesFuntion) {
        try {
            // The hook edits the dictionary in place, so it can add keys or replace built-in ones.
            // If it throws a standard exception, the changes it had already made stay and the
            // start goes on.
            customRemoteValuesFuntion(defaults);
        } catch (const std::exception& e) {
            KarvexLog::error(fmt::format("The game's remote defaults failed: {}", e.what()));
        }
    }
    service->SetDefaults(defaults);
    fetchInProgress = true;
    handOffs.RoutineOwner().StartCoroutine(AwaitFetch(engine, handOffs, *service));
}

// The ads document is read first because the switches come from it, and the steps below use those
// switches: test mode, the no-internet flag and the interstitial gap. The game's hook runs after
// them and so sees the applied configuration.
void FirebaseManager::FetchComplete(eng::Engine& engine, FirebaseHandOffs& handOffs) {
    fetchInProgress = false;
    KarvexSettings& settings = handOffs.Settings();
    PlaceholderReader& reader = PlaceholderReader::Instance();
    Step("the ads configuration", [&] {
        AdsJson = getValueString(std::string(PlaceholderReader::AdsConfigName), "");
        // A document that cannot be used leaves the current one; the rest of the hand-offs still run.
        if (AdsJson.size() > PlaceholderReader::kMinRemoteLength)
            reader.setRemoteJson(AdsJson, engine.GetResources(), settings);
    });
    Step("the configuration switches", [&] {
        reader.ApplyConfigs(settings);
        ApplyAnalyticsSwitches(settings);
    });
    // Only fetches the text; the thresholds are parsed from it in the last step.
    Step("the LTV thresholds", [&] { LTVjson = getValueString("LTVjson_Android", ""); });
    Step("the no-internet switch", [&] {
        eng::SettingsStore& store = engine.Settings();
        // Saved so that the switch outlives this run.
        store.SetInt(kEnableNoInternetCheckKey, settings.EnableNoInternetCheck ? 1 : 0);
        store.Save();
    });
    if (setGameLogicRemoteValuesFuntion)
        Step("the game's remote values", [&] { setGameLogicRemoteValuesFuntion(); });
    if (settings.isTestModeEnabled) Step("test mode", [&] { handOffs.applyTestMode(); });
    Step("the interstitial gap", [&] {
        // Uses the gap just applied: with a gap of 30, a last-ad time of 100 moves back to 70.
        handOffs.moveLastAdShownTimeBack(settings.adTimerInter);
        KarvexLog::log("Setting LAST at Fetch Complete.");
    });
    Step("the attribution start", [&] { handOffs.initAppsFlyer(true); });
    Step("the open-ad logic", [&] { handOffs.StartOpenAdLogic("Call from Default"); });
    Step("the connectivity check", [&] { handOffs.isInternetAvailable(); });
    // A document that cannot be read leaves the thresholds as they were.
    Step("the LTV thresholds read", [&] { (void)SetLTVThresholds(LTVjson); });
}

// Replaces both hooks. The defaults hook is read once in InitializeFirebase, so it has to be set
// before that call; the game-logic hook is read when a fetch completes.
void FirebaseManager::setFirebaseRemoteValuesGameLogicFN(CustomDefaultsHook customRemoteValues,
                                                         GameLogicHook gameLogicRemoteValues) {
    customRemoteValuesFuntion = std::move(customRemoteValues);
    setGameLogicRemoteValuesFuntion = std::move(gameLogicRemoteValues);
}

// Puts back the state of the remote configuration and the ad pause. The level context, switches
// and parsed thresholds are not touched here; ResetAnalytics is for those.
void FirebaseManager::Restart() {
    _FirebaseOkToUse = false;
    canCallStartUpScene = true;
    fetchInProgress = false;
    defaults.clear();
    AdsJson.clear();
    LTVjson = std::string(kBuiltInLtvJson);
    customRemoteValuesFuntion = nullptr;
    setGameLogicRemoteValuesFuntion = nullptr;
    Time1ForAds = INT64_MIN;
}

// Asking has an effect: a true answer starts the next pause. With a limit of 30 and a start at
// 1000, 1030 gives false because the gap must be exceeded, while 1031 gives true and becomes the
// new start.
bool FirebaseManager::isDealayCompleteForAds(int64_t nowUtc) {
    const auto limit = static_cast<int32_t>(getRemoteLong("SDK_adTimerInter", 0));
    // The "never" mark is tested first, since subtracting INT64_MIN from a current time would
    // overflow.
    if (Time1ForAds == INT64_MIN || nowUtc - Time1ForAds > limit) {
        Time1ForAds = nowUtc;
        return true;
    }
    return false;
}

void FirebaseManager::setTime1ForAds(int64_t nowUtc) {
    Time1ForAds = nowUtc;
}

int64_t FirebaseManager::getRemoteLong(const std::string& key, int64_t DefaultValue) {
    return Read<int64_t>(key, DefaultValue, 0, svc::AsLong, "a whole number");
}

bool FirebaseManager::getRemoteValuebool(const std::string& key, bool DefaultValue) {
    return Read<bool>(key, DefaultValue, false, svc::AsBool, "a switch");
}

double FirebaseManager::getValueDouble(const std::string& key, double DefaultValue) {
    return Read<double>(key, DefaultValue, 0.0, svc::AsDouble, "a number");
}

std::string FirebaseManager::getValueString(const std::string& key, const std::string& DefaultValue) {
    return Read<std::string>(
        key, DefaultValue, std::string(),
        [](const svc::RemoteScalar& v) { return std::optional(svc::AsString(v)); }, "a text");
}

// This and the getters below only fix a key and the fallback used before the service is ready.
// They keep no copy, so an answer can change within a run once the service is ready or a fetch is
// activated.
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

// Answers false before the service is ready, while the registered default is true.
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
