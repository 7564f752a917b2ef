/*
 * Starts the AppsFlyer SDK and forwards ad revenue and events to it. Waking claims the shared
 * instance, the first start registers logging callbacks, and initAppsFlyer, called from outside,
 * opens the gate the static tracking calls check. Until both the waking and the init have
 * happened, those calls send nothing.
 */
#include "game/ads/Karvex_AppsFlyer.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/ads/KarvexLog.h"
#include "services/Analytics.h"
#include "services/AppsFlyer.h"

#include <string>

namespace trove {

namespace {

using AdFormats = FirebaseManager::AdFormats;

std::string S(std::string_view v) {
    return std::string(v);
}

// The extra "af_ad_view" event of a full-screen format.
void AdViewEvent(AdFormats format) {
    // Banner and MedRect impressions stop here even with the switch on; their revenue has already
    // been logged by the caller.
    if (!FirebaseManager::switches.LogAFExtraEvents) return;
    if (format == AdFormats::Banner || format == AdFormats::MedRect) return;
    svc::CurrentAppsFlyer().SendEvent("af_ad_view", {{"ad_type", S(FirebaseManager::AdFormatName(format))}});
}

}  // namespace

Karvex_AppsFlyer& Karvex_AppsFlyer::Instance() {
    // The fallback never wakes in a scene, so its ObjAddedToScene stays false and both
    // initAppsFlyer and Ready turn it away. Callers therefore need no null check.
    static Karvex_AppsFlyer bare;
    return instance_ ? *instance_ : bare;
}

void Karvex_AppsFlyer::Awake() {
    if (instance_ && instance_ != this) {
        // Removes just this duplicate component, not its game object. It returns before setting
        // ObjAddedToScene, so the duplicate cannot pass Ready.
        GetScene().Destroy(*this);
        return;
    }
    instance_ = this;
    ObjAddedToScene = true;
    GetEngine().Scenes().DontDestroyOnLoad(GetGameObject());
}

void Karvex_AppsFlyer::Start() {
    if (instance_ != this || !callbackNotSet) return;
    callbackNotSet = false;
    svc::AppsFlyerCallbacks cb;
    // None of these callbacks captures the component, so a late answer from the SDK stays valid
    // after it is destroyed.
    cb.onRequestResponse = [](int status) {
        KarvexLog::log("AppsFlyerOnRequestResponse status code " + std::to_string(status));
    };
    cb.onConversionDataSuccess = [](const std::string& data) {
        KarvexLog::log("onConversionDataSuccess " + data);
    };
    cb.onConversionDataFail = [](const std::string& error) {
        KarvexLog::log("onConversionDataFail " + error);
    };
    cb.onAppOpenAttribution = [](const std::string& data) { KarvexLog::log("onAppOpenAttribution " + data); };
    cb.onAppOpenAttributionFailure = [](const std::string& error) {
        KarvexLog::log("onAppOpenAttributionFailure " + error);
    };
    svc::CurrentAppsFlyer().SetCallbacks(std::move(cb));
}

void Karvex_AppsFlyer::OnDestroy() {
    // A destroyed duplicate must not clear the surviving instance.
    if (instance_ == this) instance_ = nullptr;
}

bool Karvex_AppsFlyer::Ready() const {
    if (!ObjAddedToScene || !AppsFlyerInit_Sent) {
        KarvexLog::log("Either AppsFlyer SDK is not Inited or AppsFlyer Karvex Obj is Not Placed in Scene");
        return false;
    }
    return true;
}

void Karvex_AppsFlyer::initAppsFlyer(bool firebaseAvailable) {
    if (!ObjAddedToScene) {
        KarvexLog::log("AppsFlyer Obj is Not Added to Scene.");
        return;
    }
    // A throw from any call below is logged and leaves AppsFlyerInit_Sent false, so later tracking
    // calls are refused rather than sent to a half-started SDK.
    try {
        const FirebaseManager::Switches& sw = FirebaseManager::switches;
        svc::AppsFlyer& sdk = svc::CurrentAppsFlyer();
        sdk.SetIsDebug(sw.isTestModeEnabled);
        // These choices go in before InitSDK and StartSDK, so they already apply when the SDK
        // starts.
        if (sw.isChildDirected) {
            sdk.EnableTCFDataCollection(false);
            sdk.SetConsentData(true, false, false);
        }
        if (AppsFlyerDevKey.empty())
            KarvexLog::log("AppsFlyer has no developer key; the service will refuse it.");
        sdk.InitSDK(AppsFlyerDevKey, ItunesID);
        sdk.StartSDK();
        sdk.StartAdRevenue(sw.isTestModeEnabled);
        if (firebaseAvailable)
            svc::CurrentAnalytics().OnMessagingToken(
                [](const std::string& token) { svc::CurrentAppsFlyer().UpdateServerUninstallToken(token); });
        AppsFlyerInit_Sent = true;
        KarvexLog::log("AppsFlyer Initialized.");
    } catch (const std::exception& e) {
        KarvexLog::error(std::string("AppsFlyer start failed: ") + e.what());
    }
}

void Karvex_AppsFlyer::trackMaxRevenue(const svc::MaxAdInfo& info, AdFormats format) {
    if (!Instance().Ready()) return;
    svc::AdRevenueData data;
    data.monetizationNetwork = info.NetworkName;
    data.mediationNetwork = svc::MediationNetwork::AppLovinMax;
    data.currency = "USD";
    // MAX revenue is passed on unscaled, with the currency fixed to USD, unlike the AdMob path.
    data.revenue = info.Revenue;
    svc::CurrentAppsFlyer().LogAdRevenue(data,
                                         {{"ad_unit", info.AdUnitIdentifier}, {"ad_type", info.AdFormat}});
    AdViewEvent(format);
}

void Karvex_AppsFlyer::trackAdmobRevenue(const svc::AdmobAdValue& value, AdFormats format) {
    if (!Instance().Ready()) return;
    svc::AdRevenueData data;
    data.monetizationNetwork = "Admob";
    data.mediationNetwork = svc::MediationNetwork::GoogleAdMob;
    data.currency = value.CurrencyCode;
    // AdMob reports micros of the currency: a Value of 2500000 becomes 2.5.
    data.revenue = static_cast<double>(static_cast<float>(value.Value) / 1000000.f);
    svc::CurrentAppsFlyer().LogAdRevenue(data, {{"ad_type", S(FirebaseManager::AdFormatName(format))}});
    AdViewEvent(format);
}

void Karvex_AppsFlyer::logEvent(std::string_view eventName, const svc::TextParams& values) {
    if (!Instance().Ready()) return;
    svc::CurrentAppsFlyer().SendEvent(eventName, values);
}

}  // namespace trove
