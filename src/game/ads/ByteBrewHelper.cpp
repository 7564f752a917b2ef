/*
 * Sends the game's level, power-up and ad events to the ByteBrew SDK and reads its remote values.
 * Callers get the instance from Mirror, which hands it out only when events may go out, and then
 * call the log methods, which talk to the SDK directly without checking again. A level start
 * resets the clock and the ad counters, paid ads raise the counters, and the later events of that
 * level report both. Remote values take a separate path: Start asks for them, and a coroutine asks
 * again until the SDK is ready or the network is gone.
 */
#include "game/ads/ByteBrewHelper.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/platform/Platform.h"
#include "game/ads/KarvexLog.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace trove {

namespace {

using AdStatus = FirebaseManager::AdStatus;
using AdFormats = FirebaseManager::AdFormats;
using LevelStatus = FirebaseManager::LevelStatus;

std::string S(std::string_view v) {
    return std::string(v);
}

// The shortest text that reads back as the same number: a revenue of 0.0000123 keeps its digits.
template <typename T>
std::string DecimalText(T value) {
    return fmt::format("{}", value);
}

}  // namespace

// The checks run from cheapest to the one with a side effect: the last one may ask the SDK to
// start. An event that meets a null result is not queued here, so it is lost to ByteBrew.
ByteBrewHelper* ByteBrewHelper::Mirror() {
    if (!FirebaseManager::switches.EnableByteBrew) {
        KarvexLog::log("ByteBrew is Disabled. Event not sent to ByteBrew.");
        return nullptr;
    }
    ByteBrewHelper* bb = Instance;
    if (!bb) {
        KarvexLog::log("ByteBrewHelper is not in the scene. Event not sent to ByteBrew.");
        return nullptr;
    }
    if (!bb->isByteBrewInitialized()) {
        KarvexLog::log("ByteBrew is not Initialized yet. Event not sent to ByteBrew.");
        return nullptr;
    }
    return bb;
}

void ByteBrewHelper::Awake() {
    // A second copy leaves before it touches Instance or the scene-change setting, so the first
    // keeps its counters and level context.
    if (Instance && Instance != this) {
        GetScene().Destroy(*this);
        return;
    }
    Instance = this;
    GetEngine().Scenes().DontDestroyOnLoad(GetGameObject());
    // Gives TimeTaken a starting point for reports sent before any level start; they count from
    // here.
    LevelStartTime = GetEngine().GetTime().RealTime();
}

void ByteBrewHelper::Start() {
    // The Instance test keeps a duplicate that is being destroyed from starting the SDK a second
    // time.
    if (Instance != this || !FirebaseManager::switches.EnableByteBrew) return;
    svc::CurrentByteBrew().InitializeByteBrew();
    fetchByteBrewRemoteConfig();
}

void ByteBrewHelper::OnDestroy() {
    // A duplicate is destroyed while the first copy is still registered, so only the registered
    // one may clear the pointer.
    if (Instance == this) Instance = nullptr;
}

bool ByteBrewHelper::isByteBrewInitialized() {
    svc::ByteBrew& sdk = svc::CurrentByteBrew();
    if (sdk.IsByteBrewInitialized()) return true;
    // Returns false even if this call starts the SDK at once; the next call sees the new state.
    sdk.InitializeByteBrew();
    return false;
}

void ByteBrewHelper::logCustomEvent(std::string_view eventName, const svc::TextParams& params) {
    svc::CurrentByteBrew().NewCustomEvent(eventName, params);
}

std::string ByteBrewHelper::TimeTaken() const {
    const double seconds = GetEngine().GetTime().RealTime() - LevelStartTime;
    // Whole seconds, rounded down and never below zero: 12.9 s gives "12", and a start time ahead
    // of the clock gives "0".
    return std::to_string(static_cast<int64_t>(std::floor(seconds < 0 ? 0 : seconds)));
}

// Reads this class's own level context and counters, so logLevelProgression must store the new
// level before it calls this.
svc::TextParams ByteBrewHelper::LevelReport() const {
    return {{"LevelNo", std::to_string(currentLevelNumber)},
            {"LevelType", currentLevelType},
            {"TimeTaken", TimeTaken()},
            {"InterWatched", std::to_string(totalInterestitialAds)},
            {"RVWatched", std::to_string(totalRewardedVideoAds)}};
}

// Stores the level first, then sends a custom event with the details and, except for a skip, a
// progression event with the level type as its environment and the number as its stage. The reason
// is used only for a failed level.
void ByteBrewHelper::logLevelProgression(LevelStatus status, FirebaseManager::LevelType type, int n,
                                         FirebaseManager::LevelFailReason reason) {
    svc::ByteBrew& sdk = svc::CurrentByteBrew();
    currentLevelNumber = n;
    currentLevelStatus = S(FirebaseManager::LevelStatusName(status));
    currentLevelType = S(FirebaseManager::LevelTypeName(type));
    const std::string stage = std::to_string(n);
    switch (status) {
        case LevelStatus::LevelStart:
            // The clock and both counters restart together, so a retry of the same level reports
            // only its own time and ads.
            LevelStartTime = GetEngine().GetTime().RealTime();
            totalInterestitialAds = 0;
            totalRewardedVideoAds = 0;
            sdk.NewCustomEvent("LevelStart", {{"LevelNo", stage}, {"LevelType", currentLevelType}});
            sdk.NewProgressionEvent(svc::ByteBrewProgressionType::Started, currentLevelType, stage);
            break;
        case LevelStatus::LevelFailed: {
            svc::TextParams p = LevelReport();
            p.emplace_back("FailReason", S(FirebaseManager::LevelFailReasonName(reason)));
            sdk.NewCustomEvent("LevelFailed", p);
            sdk.NewProgressionEvent(svc::ByteBrewProgressionType::Failed, currentLevelType, stage);
            break;
        }
        case LevelStatus::LevelComplete:
            sdk.NewCustomEvent("LevelComplete", LevelReport());
            sdk.NewProgressionEvent(svc::ByteBrewProgressionType::Completed, currentLevelType, stage);
            break;
        case LevelStatus::LevelSkip:
            sdk.NewCustomEvent("LevelSkip", LevelReport());
            // A skip is neither failed nor completed, so it sends no progression event.
            break;
    }
}

void ByteBrewHelper::logPowerUpUsage(FirebaseManager::PowerUpNames name,
                                     std::string_view powerUpNameAsPerGame) {
    svc::CurrentByteBrew().NewCustomEvent("PowerUpUsed",
                                          {{"StandardPowerUpName", S(FirebaseManager::PowerUpName(name))},
                                           {"LevelNo", std::to_string(currentLevelNumber)},
                                           {"LevelType", currentLevelType},
                                           {"GamePowerUpName", S(powerUpNameAsPerGame)}});
}

// The level number and type come from FirebaseManager here, not from this class's own copies.
// Currency and revenue read "N.A" unless the status is AdPaid and a value was given.
void ByteBrewHelper::logAdmobData(AdStatus status, AdFormats format, Placeholders placement,
                                  const svc::AdmobAdValue* value) {
    const bool paid = status == AdStatus::AdPaid && value;
    std::string revenue = "N.A";
    // AdMob gives the value in millionths of a currency unit: 12300 becomes 0.0123.
    if (paid) revenue = DecimalText(static_cast<float>(value->Value) / 1000000.f);
    svc::CurrentByteBrew().NewCustomEvent(FirebaseManager::AdStatusName(status),
                                          {{"Placeholder", S(PlaceholderName(placement))},
                                           {"LevelNo", std::to_string(FirebaseManager::currentLevelNumber)},
                                           {"AdPlatform", "Admob"},
                                           {"Currency", paid ? value->CurrencyCode : std::string("N.A")},
                                           {"Revenue", revenue},
                                           {"LevelType", FirebaseManager::currentLevelType},
                                           {"AdFormat", S(FirebaseManager::AdFormatName(format))}});
    // Only a paid ad counts as watched; requests, clicks and failed shows leave the counters
    // alone.
    if (paid) AdWatched(format, placement);
}

void ByteBrewHelper::logMaxAdData(AdStatus status, AdFormats format, Placeholders placement,
                                  const svc::MaxAdInfo* info) {
    svc::ByteBrew& sdk = svc::CurrentByteBrew();
    const std::string level = std::to_string(FirebaseManager::currentLevelNumber);
    const std::string formatName = S(FirebaseManager::AdFormatName(format));
    // These two statuses are reported without ad info, so they carry no placement, source, unit or
    // revenue and return before the null check below.
    if (status == AdStatus::AdRequest || status == AdStatus::AdFailedToShow) {
        sdk.NewCustomEvent(FirebaseManager::AdStatusName(status),
                           {{"LevelNo", level},
                            {"AdPlatform", "Max"},
                            {"Currency", "USD"},
                            {"LevelType", FirebaseManager::currentLevelType},
                            {"AdFormat", formatName}});
        return;
    }
    // A click or a paid report needs the network's info; without it nothing is sent and nothing is
    // counted.
    if (!info) return;
    sdk.NewCustomEvent(FirebaseManager::AdStatusName(status),
                       {{"Placeholder", S(PlaceholderName(placement))},
                        {"LevelNo", level},
                        {"AdSource", info->NetworkName},
                        {"AdPlatform", "Max"},
                        {"AdUnitName", info->AdUnitIdentifier},
                        {"Currency", "USD"},
                        {"Revenue", DecimalText(info->Revenue)},
                        {"LevelType", FirebaseManager::currentLevelType},
                        {"AdFormat", formatName}});
    if (status == AdStatus::AdPaid) AdWatched(format, placement);
}

void ByteBrewHelper::AdWatched(AdFormats format, Placeholders placement) {
    // Both rewarded formats share one counter, but the switch below sends an ad event for
    // RewardedVideo only. A paid RewardedInterestitial therefore raises RVWatched without a
    // TrackAdEvent.
    if (format == AdFormats::RewardedVideo || format == AdFormats::RewardedInterestitial)
        ++totalRewardedVideoAds;
    if (format == AdFormats::Interestitial) ++totalInterestitialAds;
    const std::string where = S(PlaceholderName(placement));
    svc::ByteBrew& sdk = svc::CurrentByteBrew();
    switch (format) {
        case AdFormats::Banner:
            sdk.TrackAdEvent(svc::ByteBrewAdType::Banner, where);
            break;
        case AdFormats::RewardedVideo:
            sdk.TrackAdEvent(svc::ByteBrewAdType::Reward, where);
            break;
        case AdFormats::Interestitial:
            sdk.TrackAdEvent(svc::ByteBrewAdType::Interstitial, where);
            break;
        default:
            break;
    }
}

// Replaces any earlier hook. The hook is looked up when the update arrives, so it may be set after
// the fetch was asked for.
void ByteBrewHelper::setRemoteConfigOnSuccess(std::function<void()> SuccessMethod) {
    customRemoteValuesMethod = std::move(SuccessMethod);
}

void ByteBrewHelper::fetchByteBrewRemoteConfig() {
    if (!FirebaseManager::switches.EnableByteBrew) return;
    svc::ByteBrew& sdk = svc::CurrentByteBrew();
    if (sdk.IsByteBrewInitialized()) {
        // The callback may run after this component is gone, so it holds a handle and resolves it
        // then instead of keeping a raw pointer.
        eng::Handle<ByteBrewHelper> self(this);
        sdk.RemoteConfigsUpdated([self] {
            ByteBrewHelper* me = self.Resolve();
            KarvexLog::log("Byte Brew Update Started");
            if (me && me->customRemoteValuesMethod)
                me->customRemoteValuesMethod();
            else
                KarvexLog::log("Bytebrew Remote Values are not Set.");
            KarvexLog::log("Byte Brew Update End");
        });
        return;
    }
    // Without a network the retries end here; a later call has to begin them again.
    if (GetEngine().GetPlatform().InternetReachability() == eng::Reachability::NotReachable) return;
    // Only one retry may be pending, so a new request replaces the waiting one and its 3 s start
    // over.
    StopCoroutine(retry_);
    retry_ = StartCoroutine(RetryRemoteConfig());
}

// Waits once and calls the fetch again, which starts the next wait if the SDK is still not ready.
// The pair therefore polls about every 3 s without a loop here.
eng::Routine ByteBrewHelper::RetryRemoteConfig() {
    co_await eng::Wait(3.f);
    fetchByteBrewRemoteConfig();
}

}  // namespace trove
