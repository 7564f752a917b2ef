#pragma once

namespace trove {

// The switches of the ads layer that the configuration's "Configs" section sets, with the values
// they hold before it does. The facade owns one; the review manager and the analytics hub read
// their three switches from it. The log switch lives with the log itself (KarvexLog), since every
// component of the layer writes through it.
struct KarvexSettings {
    bool DoubleBannerAds = true;           // only reported to callers who ask
    bool EnableQualityControl = true;      // start the quality-control service at init
    int adTimerInter = 0;                  // seconds between interstitials; 0 lets them run back to back
    bool enableFirebaseLogs = true;        // the game's custom analytics events
    float maxWaitToShowOpenAd = 10.f;      // seconds to wait for the launch open ad
    int UserReviewLevelNo = 3;             // level at which the rating dialog is offered
    bool isTestModeEnabled = false;        // AdMob test units instead of the authored ones
    bool EnableNoInternetCheck = false;    // the no-internet dialog
    bool LogAFExtraEvents = false;         // extra attribution events
    bool EnableAdBreak = false;            // the ad-break timer may start
    int AdBreakTimer = 60;                 // seconds between ad breaks
    bool byPassCutomRateUsDialog = false;  // straight to the store review, no custom dialog
    bool EnableForceUpdate = true;         // check for an app update at init

    // Read by the review manager.
    bool EnableInAppReview = false;
    // Read by the analytics hub: MAX request events and banner ad events.
    bool logAdRequests = false;
    bool logBannerAdData = false;

    bool operator==(const KarvexSettings&) const = default;
};

}  // namespace trove
