/*
 * Describes the settings of AdType as a constant table that pairs each name with a pointer to its
 * member, so code can walk or look up the fields by name. Flag and Number build the entries, and
 * AdTypeFields hands out a view of the finished table.
 */
#include "game/ads/AdType.h"

#include <array>

namespace trove {

namespace {
// Just one of the two member pointers is set, and a reader tells a bool field from an int one by
// which is not null. The parameter type makes a mismatched member fail to compile.
constexpr AdTypeField Flag(std::string_view name, bool AdType::*field) {
    return {name, field, nullptr};
}
constexpr AdTypeField Number(std::string_view name, int AdType::*field) {
    return {name, nullptr, field};
}
}  // namespace

std::span<const AdTypeField> AdTypeFields() {
    // Static storage keeps the returned span valid after the call. The array's size is deduced, so
    // a new entry needs no count changed.
    static constexpr std::array kFields = {
        Flag("Enabled", &AdType::Enabled),
        Number("Network", &AdType::Network),
        Flag("DoubleAds", &AdType::DoubleAds),
        Flag("Adaptive", &AdType::Adaptive),
        Flag("Expandable", &AdType::Expandable),
        Number("StartFromSession", &AdType::StartFromSession),
        Flag("ShowOnLaunch", &AdType::ShowOnLaunch),
        Flag("ShowOnResume", &AdType::ShowOnResume),
        Number("LaunchOpenAdSessionNumber", &AdType::LaunchOpenAdSessionNumber),
        Number("ResumeOpenAdSessionNumber", &AdType::ResumeOpenAdSessionNumber),
        Flag("SDKEnableLogs", &AdType::SDKEnableLogs),
        Flag("SDKDoubleBannerAds", &AdType::SDKDoubleBannerAds),
        Flag("SDKEnableQualityControl", &AdType::SDKEnableQualityControl),
        Number("SDK_adTimerInter", &AdType::SDK_adTimerInter),
        Flag("SDKEnableFirebaseLogs", &AdType::SDKEnableFirebaseLogs),
        Number("SDKmaxWaitToShowOpenAd", &AdType::SDKmaxWaitToShowOpenAd),
        Number("UserReviewLevelNo", &AdType::UserReviewLevelNo),
        Flag("SDKTestMode", &AdType::SDKTestMode),
        Flag("SDKEnableNoInternetCheck", &AdType::SDKEnableNoInternetCheck),
        Flag("SDKEnableInAppReview", &AdType::SDKEnableInAppReview),
        Flag("LogAdRequests", &AdType::LogAdRequests),
        Flag("LogBannerAdData", &AdType::LogBannerAdData),
        Flag("SDKEnableAdBreak", &AdType::SDKEnableAdBreak),
        Number("SDKAdBreakTimer", &AdType::SDKAdBreakTimer),
        Flag("byPassCutomRateUsDialog", &AdType::byPassCutomRateUsDialog),
        Flag("SDKEnableForceUpdate", &AdType::SDKEnableForceUpdate),
        Number("SDKAdsCounterForTracking", &AdType::SDKAdsCounterForTracking),
        Flag("LogAFExtraEvents", &AdType::LogAFExtraEvents),
    };
    return kFields;
}

}  // namespace trove
