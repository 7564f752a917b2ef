#pragma once

#include "services/ByteBrew.h"

#include <functional>
#include <string>
#include <string_view>

namespace svc {

enum class MediationNetwork { GoogleAdMob, AppLovinMax };
[[nodiscard]] std::string_view MediationNetworkName(MediationNetwork network);

// One paid impression as the attribution service takes it.
struct AdRevenueData {
    std::string monetizationNetwork;  // the network that paid
    MediationNetwork mediationNetwork = MediationNetwork::GoogleAdMob;
    std::string currency;  // ISO code
    double revenue = 0;    // in that currency
};

// What the attribution service reports back. Each may be empty.
struct AppsFlyerCallbacks {
    std::function<void(int statusCode)> onRequestResponse;
    std::function<void(const std::string& conversionData)> onConversionDataSuccess;
    std::function<void(const std::string& error)> onConversionDataFail;
    std::function<void(const std::string& attributionData)> onAppOpenAttribution;
    std::function<void(const std::string& error)> onAppOpenAttributionFailure;
};

// The attribution service (AppsFlyer) as the analytics hub sees it. The developer key is a secret:
// a service uses it to start and never writes it anywhere.
class AppsFlyer {
  public:
    virtual ~AppsFlyer() = default;
    virtual void SetIsDebug(bool on) = 0;
    virtual void EnableTCFDataCollection(bool on) = 0;
    virtual void SetConsentData(bool isUserSubjectToGDPR, bool hasConsentForDataUsage,
                                bool hasConsentForAdsPersonalization) = 0;
    virtual void SetCallbacks(AppsFlyerCallbacks callbacks) = 0;
    virtual void InitSDK(std::string_view devKey, std::string_view appId) = 0;
    virtual void StartSDK() = 0;
    // Ad-revenue reporting; LogAdRevenue counts only once it has started.
    virtual void StartAdRevenue(bool debug) = 0;
    virtual void SendEvent(std::string_view name, const TextParams& values) = 0;
    virtual void LogAdRevenue(const AdRevenueData& data, const TextParams& additionalParameters) = 0;
    virtual void UpdateServerUninstallToken(std::string_view token) = 0;
};

namespace detail {
class NoAppsFlyer final : public AppsFlyer {
  public:
    void SetIsDebug(bool) override {}
    void EnableTCFDataCollection(bool) override {}
    void SetConsentData(bool, bool, bool) override {}
    void SetCallbacks(AppsFlyerCallbacks) override {}
    void InitSDK(std::string_view, std::string_view) override {}
    void StartSDK() override {}
    void StartAdRevenue(bool) override {}
    void SendEvent(std::string_view, const TextParams&) override {}
    void LogAdRevenue(const AdRevenueData&, const TextParams&) override {}
    void UpdateServerUninstallToken(std::string_view) override {}
};
inline AppsFlyer*& InstalledAppsFlyer() {
    static AppsFlyer* service = nullptr;
    return service;
}
}  // namespace detail

// The service installed last, or one that drops everything. Main thread only.
[[nodiscard]] inline AppsFlyer& CurrentAppsFlyer() {
    static detail::NoAppsFlyer none;
    AppsFlyer* service = detail::InstalledAppsFlyer();
    return service ? *service : none;
}

// Installs `service` (not owned; it must outlive its installation). Null uninstalls it.
inline void InstallAppsFlyer(AppsFlyer* service) {
    detail::InstalledAppsFlyer() = service;
}

}  // namespace svc
