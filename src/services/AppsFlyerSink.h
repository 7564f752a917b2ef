#pragma once

#include "services/AppsFlyer.h"
#include "services/EventRecorder.h"

#include <string>

namespace svc {

// The stand-in for AppsFlyer: in-app events are recorded under their names with text values, ad
// revenue as "ad_revenue" and a new uninstall token as "uninstall_token" (without the token). A
// start answers 200, or 401 without a developer key, and an organic install as conversion data.
// The developer key itself is neither kept nor written.
class AppsFlyerSink final : public AppsFlyer {
  public:
    AppsFlyerSink(const std::string& dataDir, EventLog* log, EventRecorder::Clock clock);

    void SetIsDebug(bool on) override { debug_ = on; }
    void EnableTCFDataCollection(bool on) override { tcf_ = on; }
    void SetConsentData(bool isUserSubjectToGDPR, bool hasConsentForDataUsage,
                        bool hasConsentForAdsPersonalization) override;
    void SetCallbacks(AppsFlyerCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void InitSDK(std::string_view devKey, std::string_view appId) override;
    void StartSDK() override;
    void StartAdRevenue(bool debug) override;
    void SendEvent(std::string_view name, const TextParams& values) override;
    void LogAdRevenue(const AdRevenueData& data, const TextParams& additionalParameters) override;
    void UpdateServerUninstallToken(std::string_view token) override;

    [[nodiscard]] EventRecorder& Recorder() { return recorder_; }
    [[nodiscard]] bool Started() const { return started_; }
    [[nodiscard]] bool Debug() const { return debug_; }
    [[nodiscard]] bool TcfDataCollection() const { return tcf_; }
    [[nodiscard]] bool GdprUser() const { return gdpr_; }
    [[nodiscard]] bool DataUsageConsent() const { return dataUsage_; }
    [[nodiscard]] bool AdsPersonalizationConsent() const { return adsPersonalization_; }
    [[nodiscard]] const std::string& AppId() const { return appId_; }

  private:
    EventRecorder recorder_;
    AppsFlyerCallbacks callbacks_;
    std::string appId_;
    bool keyGiven_ = false;
    bool started_ = false;
    bool adRevenueStarted_ = false;
    bool debug_ = false;
    bool tcf_ = true;
    bool gdpr_ = false;
    bool dataUsage_ = true;
    bool adsPersonalization_ = true;
};

}  // namespace svc
