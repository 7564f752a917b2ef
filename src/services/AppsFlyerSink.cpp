/*
 * Turns attribution calls into records on an EventRecorder and answers the start callbacks at once
 * from what InitSDK was given. InitSDK notes whether a key came, StartSDK judges that note, and
 * StartAdRevenue opens the gate that LogAdRevenue checks. Events and tokens go to the recorder
 * without looking at either start.
 */
#include "services/AppsFlyerSink.h"

namespace svc {

std::string_view MediationNetworkName(MediationNetwork network) {
    switch (network) {
        case MediationNetwork::GoogleAdMob:
            return "GoogleAdMob";
        // The text has a lower-case l where the enumerator has a capital, so anything matching on
        // the record needs this exact form.
        case MediationNetwork::AppLovinMax:
            return "ApplovinMax";
    }
    return "GoogleAdMob";
}

AppsFlyerSink::AppsFlyerSink(const std::string& dataDir, EventLog* log, EventRecorder::Clock clock)
    : recorder_("appsflyer", dataDir, log, std::move(clock)) {}

void AppsFlyerSink::SetConsentData(bool isUserSubjectToGDPR, bool hasConsentForDataUsage,
                                   bool hasConsentForAdsPersonalization) {
    gdpr_ = isUserSubjectToGDPR;
    dataUsage_ = hasConsentForDataUsage;
    adsPersonalization_ = hasConsentForAdsPersonalization;
}

void AppsFlyerSink::InitSDK(std::string_view devKey, std::string_view appId) {
    keyGiven_ = !devKey.empty();
    appId_ = std::string(appId);
}

// The callbacks run inside this call, so SetCallbacks and InitSDK must come first. An empty key
// gives 401, then the conversion failure; a given key gives 200, then the organic data.
void AppsFlyerSink::StartSDK() {
    started_ = keyGiven_;
    if (callbacks_.onRequestResponse) callbacks_.onRequestResponse(keyGiven_ ? 200 : 401);
    if (!keyGiven_) {
        if (callbacks_.onConversionDataFail) callbacks_.onConversionDataFail("no developer key");
        return;
    }
    if (callbacks_.onConversionDataSuccess) callbacks_.onConversionDataSuccess(R"({"af_status":"Organic"})");
}

void AppsFlyerSink::StartAdRevenue(bool debug) {
    adRevenueStarted_ = true;
    (void)debug;
}

void AppsFlyerSink::SendEvent(std::string_view name, const TextParams& values) {
    std::vector<AnalyticsParam> out;
    out.reserve(values.size());
    for (const auto& [k, v] : values) out.push_back({k, v});
    recorder_.Record(name, std::move(out));
}

void AppsFlyerSink::LogAdRevenue(const AdRevenueData& data, const TextParams& additionalParameters) {
    if (!adRevenueStarted_) return;
    std::vector<AnalyticsParam> out{
        {"monetizationNetwork", data.monetizationNetwork},
        {"mediationNetwork", std::string(MediationNetworkName(data.mediationNetwork))},
        {"currency", data.currency},
        {"revenue", data.revenue}};
    // Extras follow the four fixed parameters, so a repeated key is passed on twice, not merged.
    for (const auto& [k, v] : additionalParameters) out.push_back({k, v});
    recorder_.Record("ad_revenue", std::move(out));
}

void AppsFlyerSink::UpdateServerUninstallToken(std::string_view token) {
    if (!token.empty()) recorder_.Record("uninstall_token");
}

}  // namespace svc
