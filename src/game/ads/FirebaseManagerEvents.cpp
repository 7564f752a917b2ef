// The analytics side of FirebaseManager: the hub every event goes through. The remote
// configuration side is FirebaseManager.cpp.

#include "game/ads/ByteBrewHelper.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/KarvexLog.h"
#include "game/ads/KarvexSettings.h"
#include "game/ads/Karvex_AppsFlyer.h"
#include "game/ads/UserLevelLTV.h"

#include <exception>
#include <string>

namespace trove {

namespace {

using AdStatus = FirebaseManager::AdStatus;
using AdFormats = FirebaseManager::AdFormats;
using Param = svc::AnalyticsParam;

// Sends game, level, power-up and ad events to Firebase and, through most paths here, on to
// ByteBrew when its mirror exists. Each send runs inside Guarded, and Firebase is asked only
// behind a gate, so a closed gate does not by itself stop the other receivers. logLevelProgression
// stores the current level, which later power-up and ad events carry. Paid ad revenue goes to
// UserLevelLTV, and LogTcpaFirebaseAdRevenueEvent compares the totals it is given with thresholds
// that ResetAnalytics or SetLTVThresholds must have filled first.
constexpr const char* kNotApplicable = "N.A";

// Runs one send; whatever it throws is logged and the caller goes on.
template <typename F>
void Guarded(std::string_view what, F&& send) {
    // The send runs before this returns, so the callers' lambdas may capture string views and
    // locals by reference. A throw ends the whole lambda: steps placed after the one that threw
    // are not run.
    try {
        send();
    } catch (const std::exception& e) {
        KarvexLog::error("Analytics: " + std::string(what) + " failed: " + e.what());
    } catch (...) {
        // Catches what does not derive from std::exception, so that it cannot reach game code
        // either.
        KarvexLog::error("Analytics: " + std::string(what) + " failed");
    }
}

// Plain events need only a ready Firebase.
bool FirebaseReady() {
    // The custom-logs switch is not consulted here, so plain events go out even when it is off.
    if (FirebaseManager::_FirebaseOkToUse) return true;
    KarvexLog::log("Firebase is not Ready to use for Analytics.");
    return false;
}

// Level, power-up and ad events also need the custom-logs switch.
bool FirebaseCustomLogs() {
    // The switch is tested before readiness, so with both against the event the log names the
    // switch.
    if (!FirebaseManager::switches.enableFirebaseLogs) {
        KarvexLog::log("Firebase Custom Logs are Disabled. No Custom event will be logged.");
        return false;
    }
    if (!FirebaseManager::_FirebaseOkToUse) {
        KarvexLog::log("Firebase has issues cannot log Event.");
        return false;
    }
    return true;
}

// A string_view does not turn into a std::string by itself, and event parameters are built from
// owned strings.
std::string Name(std::string_view v) {
    return std::string(v);
}

// AdMob revenue in currency units, computed in single precision as the network's own helpers do.
float AdmobUnits(const svc::AdmobAdValue& value) {
    // The network reports millionths of a unit: 2,500 becomes 0.0025. A float holds about seven
    // significant digits, so raw values above 16,777,216 may be rounded.
    return static_cast<float>(value.Value) / 1000000.f;
}

}  // namespace

void FirebaseManager::ResetAnalytics() {
    switches = Switches{};
    // Until the first logLevelProgression, power-up and ad events carry level -1 and type
    // "Default".
    currentLevelNumber = -1;
    currentLevelType = "Default";
    currentLevelStatus = "Default";
    ltvData = BuiltInLTVData();
    // The five LtvDay1 fields are copies of ltvData, and the threshold check reads the copies.
    // Whoever replaces ltvData must refresh them too.
    LtvDay1Top10 = ltvData.AdLTV_OneDay_Top10Percent;
    LtvDay1Top20 = ltvData.AdLTV_OneDay_Top20Percent;
    LtvDay1Top30 = ltvData.AdLTV_OneDay_Top30Percent;
    LtvDay1Top40 = ltvData.AdLTV_OneDay_Top40Percent;
    LtvDay1Top50 = ltvData.AdLTV_OneDay_Top50Percent;
    thresholdEventName.clear();
}

// The result is used as the Firebase event name of an ad event, so changing a string here starts a
// new event in the reports.
std::string_view FirebaseManager::AdStatusName(AdStatus status) {
    switch (status) {
        case AdStatus::AdRequest:
            return "AdRequest";
        case AdStatus::AdClick:
            return "AdClick";
        case AdStatus::AdPaid:
            return "AdPaid";
        case AdStatus::AdFailedToShow:
            return "AdFailedToShow";
    }
    // Reached only by a value outside the enumerators, for example one cast from a number.
    return "AdRequest";
}

std::string_view FirebaseManager::AdFormatName(AdFormats format) {
    switch (format) {
        case AdFormats::Banner:
            return "Banner";
        case AdFormats::MedRect:
            return "MedRect";
        case AdFormats::OpenAd:
            return "OpenAd";
        case AdFormats::Interestitial:
            // This spelling is what reports receive as AdFormat, and it is also passed on with the
            // revenue. Correcting it would split the data.
            return "Interestitial";
        case AdFormats::RewardedVideo:
            return "RewardedVideo";
        case AdFormats::RewardedInterestitial:
            return "RewardedInterestitial";
    }
    return "Banner";
}

std::string_view FirebaseManager::LevelStatusName(LevelStatus status) {
    switch (status) {
        case LevelStatus::LevelStart:
            return "LevelStart";
        case LevelStatus::LevelFailed:
            return "LevelFailed";
        case LevelStatus::LevelComplete:
            return "LevelComplete";
        case LevelStatus::LevelSkip:
            return "LevelSkip";
    }
    return "LevelStart";
}

std::string_view FirebaseManager::LevelTypeName(LevelType type) {
    // Indexed by the enumerator's value, so the order must follow the enum: value 1 gives "Boss".
    static constexpr std::string_view kNames[] = {"Classic", "Boss",  "Multiplayer", "Challenge", "MetaGame",
                                                  "Puzzle",  "Mode1", "Mode2",       "Mode3"};
    const auto i = static_cast<size_t>(type);
    // The bound check covers both ends, as a negative value turns into a huge size_t. With nine
    // names, 9 already falls back to "Classic".
    return i < std::size(kNames) ? kNames[i] : "Classic";
}

std::string_view FirebaseManager::LevelFailReasonName(LevelFailReason reason) {
    // Position is meaning here as well: a reason added to the enum needs its name at the same
    // index, or it is reported as "NotApplicable".
    static constexpr std::string_view kNames[] = {"NotApplicable", "OutOfTime", "OutOfMoves", "Collided",
                                                  "OutOfHealth"};
    const auto i = static_cast<size_t>(reason);
    return i < std::size(kNames) ? kNames[i] : "NotApplicable";
}

std::string_view FirebaseManager::PowerUpName(PowerUpNames name) {
    // The names count from one and the index from zero, so value 3 gives "PowerUp4".
    static constexpr std::string_view kNames[] = {"PowerUp1", "PowerUp2", "PowerUp3", "PowerUp4",
                                                  "PowerUp5", "PowerUp6", "PowerUp7", "PowerUp8",
                                                  "PowerUp9", "PowerUp10"};
    const auto i = static_cast<size_t>(name);
    return i < std::size(kNames) ? kNames[i] : "PowerUp1";
}

void FirebaseManager::logEvent(std::string_view eventName) {
    Guarded(eventName, [&] {
        if (FirebaseReady()) svc::CurrentAnalytics().LogEvent(eventName);
        // Outside the readiness test, so ByteBrew gets the event while Firebase is not ready.
        if (ByteBrewHelper* bb = ByteBrewHelper::Mirror()) bb->logCustomEvent(eventName);
    });
}

void FirebaseManager::logEventWithStringValueParameter(std::string_view eventName,
                                                       std::string_view parameterName,
                                                       std::string_view parameterValue) {
    Guarded(eventName, [&] {
        if (FirebaseReady()) {
            // A parameter needs both a name and a value; with either empty, Firebase gets the bare
            // event rather than losing it.
            if (!parameterName.empty() && !parameterValue.empty())
                svc::CurrentAnalytics().LogEvent(eventName, {{Name(parameterName), Name(parameterValue)}});
            else
                svc::CurrentAnalytics().LogEvent(eventName);
        }
        if (ByteBrewHelper* bb = ByteBrewHelper::Mirror())
            bb->logCustomEvent(eventName, {{Name(parameterName), Name(parameterValue)}});
    });
}

void FirebaseManager::logEventWithIntValueParameter(std::string_view eventName,
                                                    std::string_view parameterName, int64_t parameterValue) {
    Guarded(eventName, [&] {
        if (FirebaseReady()) {
            // Only the name is tested, since 0 is a valid value and is sent as such.
            if (!parameterName.empty())
                svc::CurrentAnalytics().LogEvent(eventName, {{Name(parameterName), parameterValue}});
            else
                svc::CurrentAnalytics().LogEvent(eventName);
        }
        // ByteBrew takes the number as text: 42 goes out as "42".
        if (ByteBrewHelper* bb = ByteBrewHelper::Mirror())
            bb->logCustomEvent(eventName, {{Name(parameterName), std::to_string(parameterValue)}});
    });
}

void FirebaseManager::logEventWithParameters(std::string_view eventName,
                                             const std::vector<svc::AnalyticsParam>& params) {
    Guarded(eventName, [&] {
        // Firebase is the only receiver on this path; there is no ByteBrew mirror as in the
        // methods above.
        if (FirebaseReady()) svc::CurrentAnalytics().LogEvent(eventName, params);
    });
}

void FirebaseManager::logLevelProgression(LevelStatus levelStatus, LevelType levelType, int LevelNumber,
                                          LevelFailReason levelFailReason) {
    Guarded("level progression", [&] {
        // Stored ahead of every send and gate, so later events carry the right level even when
        // custom logs are off or a send throws.
        currentLevelNumber = LevelNumber;
        currentLevelStatus = Name(LevelStatusName(levelStatus));
        currentLevelType = Name(LevelTypeName(levelType));
        // Depends on its own switch alone, not on the Firebase gate below.
        if (switches.LogAFExtraEvents)
            Karvex_AppsFlyer::logEvent("af_level_achieved", {{"af_level", std::to_string(LevelNumber)}});
        if (ByteBrewHelper* bb = ByteBrewHelper::Mirror())
            bb->logLevelProgression(levelStatus, levelType, LevelNumber, levelFailReason);
        // Leaves the lambda, so anything that must not depend on Firebase has to stand above this
        // line.
        if (!FirebaseCustomLogs()) return;
        // The status is the event's name, not a parameter: a failed level arrives as "LevelFailed"
        // with its reason attached.
        svc::CurrentAnalytics().LogEvent(LevelStatusName(levelStatus),
                                         {{"LevelType", currentLevelType},
                                          {"LevelNo", int64_t{LevelNumber}},
                                          {"LevelFailReason", Name(LevelFailReasonName(levelFailReason))}});
    });
}

void FirebaseManager::logPowerUpUsage(PowerUpNames PowerUpNameStanderdized,
                                      std::string_view powerUpNameAsPerGame) {
    Guarded("power-up use", [&] {
        // Mirrored first because the closed gate below ends the lambda.
        if (ByteBrewHelper* bb = ByteBrewHelper::Mirror())
            bb->logPowerUpUsage(PowerUpNameStanderdized, powerUpNameAsPerGame);
        if (!FirebaseCustomLogs()) return;
        // The level comes from the last logLevelProgression, not from the caller, so that call has
        // to precede power-up use.
        svc::CurrentAnalytics().LogEvent("PowerUpUsed",
                                         {{"LevelType", currentLevelType},
                                          {"LevelNo", int64_t{currentLevelNumber}},
                                          {"StandardPowerUpName", Name(PowerUpName(PowerUpNameStanderdized))},
                                          {"GamePowerUpName", Name(powerUpNameAsPerGame)}});
    });
}

void FirebaseManager::logAdmobData(AdStatus status, AdFormats format, Placeholders placement,
                                   const svc::AdmobAdValue* value) {
    Guarded("AdMob ad data", [&] {
        const std::string placementName = Name(PlaceholderName(placement));
        const std::string formatName = Name(AdFormatName(format));
        // Both parts are needed: AdPaid without a value is still logged, but with no amount, and
        // adds nothing to the LTV.
        const bool paid = status == AdStatus::AdPaid && value;
        if (FirebaseCustomLogs()) {
            std::vector<Param> params{{"Placeholder", placementName},
                                      {"LevelNo", int64_t{currentLevelNumber}},
                                      {"AdSource", std::string(kNotApplicable)},
                                      {"AdPlatform", std::string("Admob")},
                                      {"AdUnitName", std::string(kNotApplicable)}};
            // The event takes one of three shapes. A paid value of 12,500 in EUR gives Currency
            // "EUR" and value about 0.0125; a value with another status gives "N.A" for both; no
            // value leaves both keys out.
            if (paid) {
                params.push_back({"Currency", value->CurrencyCode});
                params.push_back({"value", static_cast<double>(AdmobUnits(*value))});
            } else if (value) {
                params.push_back({"Currency", std::string(kNotApplicable)});
                params.push_back({"value", std::string(kNotApplicable)});
            }
            params.push_back({"LevelType", currentLevelType});
            params.push_back({"AdFormat", formatName});
            svc::CurrentAnalytics().LogEvent(AdStatusName(status), params);
        }
        // The revenue counts for the player's LTV whether or not Firebase took the event.
        if (paid) AddToUserLevelLTV(static_cast<double>(AdmobUnits(*value)), formatName);
        if (ByteBrewHelper* bb = ByteBrewHelper::Mirror()) bb->logAdmobData(status, format, placement, value);
    });
}

void FirebaseManager::logMaxAdData(AdStatus status, AdFormats format, Placeholders placement,
                                   const svc::MaxAdInfo* info) {
    Guarded("MAX ad data", [&] {
        // These two statuses may come without ad info, so the branches they take must not read it.
        const bool requestLike = status == AdStatus::AdRequest || status == AdStatus::AdFailedToShow;
        if (!requestLike && !info) {
            KarvexLog::log(
                "Critical Issue Found, Max Data is Null and AdStatus is no Requesting. Check Integration.");
            // Ends the whole report: no Firebase event, no revenue and no mirror.
            return;
        }
        const std::string formatName = Name(AdFormatName(format));
        // These switches silence Firebase only. With banner data off, a paid banner sends no
        // Firebase event, yet its revenue is counted and ByteBrew is told. A banner request needs
        // both switches on.
        const bool switchedOff = (status == AdStatus::AdRequest && !switches.logAdRequests) ||
                                 (format == AdFormats::Banner && !switches.logBannerAdData);
        // Tested first, so an event switched off here does not also write the gate's log message.
        if (!switchedOff && FirebaseCustomLogs()) {
            std::vector<Param> params;
            if (requestLike) {
                // Ad details are placeholders even when the caller passed a placement or info.
                params = {{"Placeholder", std::string(kNotApplicable)},
                          {"LevelNo", int64_t{currentLevelNumber}},
                          {"AdSource", std::string(kNotApplicable)},
                          {"AdPlatform", std::string("Max")},
                          {"AdUnitName", std::string(kNotApplicable)},
                          {"Currency", std::string("USD")},
                          {"value", std::string(kNotApplicable)},
                          {"LevelType", currentLevelType},
                          {"AdFormat", formatName}};
            } else {
                // The check at the top guarantees info here. Revenue goes into the event in full
                // double precision.
                params = {{"Placeholder", Name(PlaceholderName(placement))},
                          {"LevelNo", int64_t{currentLevelNumber}},
                          {"AdSource", info->NetworkName},
                          {"AdPlatform", std::string("Max")},
                          {"AdUnitName", info->AdUnitIdentifier},
                          {"Currency", std::string("USD")},
                          {"value", info->Revenue},
                          {"LevelType", currentLevelType},
                          {"AdFormat", formatName}};
            }
            svc::CurrentAnalytics().LogEvent(AdStatusName(status), params);
        }
        // Narrowed to float and widened again, which gives the total the same precision as AdMob's
        // amounts: 0.1 is added as about 0.1000000015.
        if (status == AdStatus::AdPaid && info)
            AddToUserLevelLTV(static_cast<double>(static_cast<float>(info->Revenue)), formatName);
        if (ByteBrewHelper* bb = ByteBrewHelper::Mirror()) bb->logMaxAdData(status, format, placement, info);
    });
}

// Copies the values, so a later change in the settings has no effect until this is called again.
void FirebaseManager::ApplyAnalyticsSwitches(const KarvexSettings& settings) {
    switches.enableFirebaseLogs = settings.enableFirebaseLogs;
    switches.isTestModeEnabled = settings.isTestModeEnabled;
    switches.LogAFExtraEvents = settings.LogAFExtraEvents;
    switches.logAdRequests = settings.logAdRequests;
    switches.logBannerAdData = settings.logBannerAdData;
}

bool FirebaseManager::SetLTVThresholds(std::string_view json) {
    std::string error;
    const auto parsed = ParseLTVJson(json, error);
    // Nothing is written before the parse succeeds, so bad input cannot leave a mix of old and new
    // thresholds.
    if (!parsed) {
        KarvexLog::log("LTV thresholds not read (" + error + "); the thresholds stay as they were.");
        return false;
    }
    ltvData = parsed->ltvjson;
    // Without these copies the threshold check would go on using the previous numbers.
    LtvDay1Top10 = ltvData.AdLTV_OneDay_Top10Percent;
    LtvDay1Top20 = ltvData.AdLTV_OneDay_Top20Percent;
    LtvDay1Top30 = ltvData.AdLTV_OneDay_Top30Percent;
    LtvDay1Top40 = ltvData.AdLTV_OneDay_Top40Percent;
    LtvDay1Top50 = ltvData.AdLTV_OneDay_Top50Percent;
    return true;
}

void FirebaseManager::LogTcpaFirebaseAdRevenueEvent(double previous, double current,
                                                    std::string_view format) {
    Guarded("LTV thresholds", [&] {
        // The order matters when one payment crosses several thresholds: each sends its event, and
        // the last one crossed in this order stays in thresholdEventName.
        const std::pair<double, const char*> thresholds[] = {{LtvDay1Top50, "AdLTV_OneDay_Top50Percent"},
                                                             {LtvDay1Top40, "AdLTV_OneDay_Top40Percent"},
                                                             {LtvDay1Top30, "AdLTV_OneDay_Top30Percent"},
                                                             {LtvDay1Top20, "AdLTV_OneDay_Top20Percent"},
                                                             {LtvDay1Top10, "AdLTV_OneDay_Top10Percent"}};
        for (const auto& [t, name] : thresholds) {
            // True only on the step that reaches the threshold. With t at 0.5, going from 0.4 to
            // 0.5 fires, and going on from 0.5 to 0.6 does not, so a growing total reports it
            // once.
            if (!(previous < t && t <= current)) continue;
            thresholdEventName = name;
            // Asks for readiness alone, so the custom-logs switch does not hold these events back.
            // The name above is recorded even when nothing is sent.
            if (_FirebaseOkToUse)
                svc::CurrentAnalytics().LogEvent(name, {{"value", current}, {"Format", Name(format)}});
        }
    });
}

void FirebaseManager::AddToUserLevelLTV(double value, std::string_view format) {
    // AdMob and MAX payments both arrive here, already in currency units rather than millionths.
    UserLevelLTV::Instance().updateUserLevelLTV(value, format);
}

}  // namespace trove
