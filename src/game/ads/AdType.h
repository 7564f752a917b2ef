#pragma once

#include <span>
#include <string_view>

namespace trove {

// Network codes of every `Network` field. Any other value shows on MAX (a rewarded interstitial
// goes to rewarded video instead) and counts for neither network when deciding what to load.
inline constexpr int kNetworkMax = 1;
inline constexpr int kNetworkAdmob = 2;
// The second MAX interstitial unit alone; interstitials only.
inline constexpr int kNetworkMaxSecondInter = 3;

// One record of the ads configuration. The same type serves every format and the SDK-wide
// switches; each format reads only its own fields. A field missing from the text keeps the default
// below. Seconds are whole seconds.
struct AdType {
    // Formats.
    bool Enabled = false;       // the format may show here (Inter, RV, SimpleBanner, MedRect, RVInter)
    int Network = 0;            // a network code above (every ad record)
    bool DoubleAds = false;     // Inter: after the first MAX interstitial closes, show the second unit
    bool Adaptive = false;      // SimpleBanner: adaptive size
    bool Expandable = false;    // SimpleBanner: collapsible AdMob banner
    int StartFromSession = 0;   // Inter, SimpleBanner, MedRect: lowest session that may show
    bool ShowOnLaunch = false;  // OpenAd
    bool ShowOnResume = false;  // OpenAd: when the app regains focus
    int LaunchOpenAdSessionNumber = 0;  // OpenAd: lowest session for the launch ad
    int ResumeOpenAdSessionNumber = 0;  // OpenAd: lowest session for ads on resume

    // SDK-wide switches (the Config record of "Configs"); targets in KarvexSettings.
    bool SDKEnableLogs = true;
    bool SDKDoubleBannerAds = true;
    bool SDKEnableQualityControl = false;
    int SDK_adTimerInter = 30;  // seconds
    bool SDKEnableFirebaseLogs = true;
    int SDKmaxWaitToShowOpenAd = 7;  // seconds
    int UserReviewLevelNo = 7;
    bool SDKTestMode = false;
    bool SDKEnableNoInternetCheck = false;
    bool SDKEnableInAppReview = false;
    bool LogAdRequests = false;
    bool LogBannerAdData = false;
    bool SDKEnableAdBreak = false;
    int SDKAdBreakTimer = 90;  // seconds
    bool byPassCutomRateUsDialog = true;
    bool SDKEnableForceUpdate = true;
    int SDKAdsCounterForTracking = 3;  // read by nothing; kept so documents that carry it stay quiet
    bool LogAFExtraEvents = false;

    bool operator==(const AdType&) const = default;
};

// One field of AdType by its JSON name: exactly one of `flag` and `number` is set.
struct AdTypeField {
    std::string_view name;
    bool AdType::*flag = nullptr;
    int AdType::*number = nullptr;
};
// Every field, in declaration order.
[[nodiscard]] std::span<const AdTypeField> AdTypeFields();

}  // namespace trove
