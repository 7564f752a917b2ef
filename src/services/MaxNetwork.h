#pragma once

#include "services/AdNetwork.h"

#include <functional>
#include <string>

namespace svc {

// What MAX tells about the ad behind an event.
struct MaxAdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;     // MAX's name: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string NetworkName;  // the network that served (and paid for) the ad
    std::string NetworkPlacement;
    std::string Placement;
    double Revenue = 0;  // US dollars per impression; -1 when unknown
    std::string RevenuePrecision = "exact";
};

struct MaxReward {
    std::string Label = "coins";
    int Amount = 1;
};

// The callback family of one format. MAX raises them on the main thread, so handlers may act at
// once. Unit ids tell the two interstitial units apart.
struct MaxAdCallbacks {
    std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdLoadedEvent;
    std::function<void(const std::string& unit, const AdError&)> OnAdLoadFailedEvent;
    std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdDisplayedEvent;
    std::function<void(const std::string& unit, const AdError&, const MaxAdInfo&)> OnAdDisplayFailedEvent;
    std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdClickedEvent;
    std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdHiddenEvent;
    std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdRevenuePaidEvent;
    std::function<void(const std::string& unit, const MaxReward&, const MaxAdInfo&)> OnAdReceivedRewardEvent;
};

enum class MaxBannerPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};

// The AppLovin MAX side as the ads layer uses it. Main thread only.
class MaxNetwork {
  public:
    virtual ~MaxNetwork() = default;

    virtual void InitializeSdk(const std::string& sdkKey, std::function<void()> onInitialized) = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // The callbacks of one format (Banner, MRec, Interstitial, Rewarded, AppOpen).
    virtual void SetCallbacks(AdFormat format, MaxAdCallbacks callbacks) = 0;

    // Full-screen formats: one ad at a time per unit.
    virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
    [[nodiscard]] virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void ShowAd(AdFormat format, const std::string& adUnitId) = 0;

    // Banners and MRecs: created (and loading), shown and hidden, destroyed, by unit.
    virtual void CreateBanner(AdFormat format, const std::string& adUnitId, MaxBannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    virtual void ShowMediationDebugger() = 0;
};

}  // namespace svc
