#pragma once

#include "game/ads/Placeholders.h"
#include "services/AdmobNetwork.h"
#include "services/MaxNetwork.h"

#include <functional>

namespace trove {

// What the facade asks of the format managers. Each manager (InterestitialsManager, RVManager,
// AdmobRVInter, AdmobBanners, MaxBanners, AdmobOpenAds, MaxOpenAds) implements its interface and
// registers itself with Karvex when it wakes, and leaves when it is destroyed. The managers read
// the placement of a show from Karvex's Placeholder_ fields, which the facade sets before calling.
using AdCallback = std::function<void()>;

class InterstitialAds {
  public:
    virtual ~InterstitialAds() = default;
    virtual bool ShowInterestitial(AdCallback InterestitialAdClosedEvent) = 0;
    virtual bool ShowInterestitialWithNoAdDelay(AdCallback InterestitialAdClosedEvent) = 0;
    [[nodiscard]] virtual bool isInterestitialReadyToShow(Placeholders placeholer) = 0;
};

class RewardedVideoAds {
  public:
    virtual ~RewardedVideoAds() = default;
    virtual bool showRewardedVideoAds(AdCallback rewardedAdCompleted, AdCallback rewardedFailedCallback) = 0;
    [[nodiscard]] virtual bool isRewardedVideoAdAvailable(Placeholders placeholer) = 0;
    // A rewarded video is on screen (shown and not yet closed): a second show must wait for it.
    [[nodiscard]] virtual bool isShowingRewardedVideo() const { return false; }
};

class RewardedInterstitialAds {
  public:
    virtual ~RewardedInterstitialAds() = default;
    virtual bool showAdmobRVInter(Placeholders placeHolderName, AdCallback rewardedAdCompleted,
                                  AdCallback rewardedFailedCallback) = 0;
    [[nodiscard]] virtual bool isRewardedIntertitialAvailable() = 0;
};

class AdmobBannerAds {
  public:
    virtual ~AdmobBannerAds() = default;
    virtual void ShowBanner(svc::AdmobAdSize adSize, svc::AdmobAdPosition bannerPosition,
                            bool CanBannerBeCollapseAble, bool CanBannerBeAdaptive) = 0;
    virtual void showBigBanner(svc::AdmobAdPosition bigBannerPosition) = 0;
    virtual void hideBanner() = 0;
    virtual void hideBigBanner() = 0;
    // Where and how big the banner is now; init sets the position and resets the size.
    [[nodiscard]] virtual svc::AdmobAdSize CurrentSimpleBannerSize() const = 0;
    [[nodiscard]] virtual svc::AdmobAdPosition CurrentSimpleBannerPosition() const = 0;
    [[nodiscard]] virtual svc::AdmobAdPosition CurrentBigBannerPosition() const = 0;
    virtual void SetInitialBanner(svc::AdmobAdSize size, svc::AdmobAdPosition position) = 0;
};

class MaxBannerAds {
  public:
    virtual ~MaxBannerAds() = default;
    virtual void ShowBanner(svc::MaxBannerPosition bannerPosition, bool canBannerBeAdaptive) = 0;
    virtual void showBigBanner(svc::MaxBannerPosition bigBannerPosition) = 0;
    virtual void hideBanner() = 0;
    virtual void hideBigBanner() = 0;
    [[nodiscard]] virtual svc::MaxBannerPosition CurrentSimpleBannerPosition() const = 0;
    [[nodiscard]] virtual svc::MaxBannerPosition CurrentBigBannerPosition() const = 0;
    virtual void SetInitialBanner(svc::MaxBannerPosition position) = 0;
};

class OpenAds {
  public:
    virtual ~OpenAds() = default;
    virtual void checkForOpenAdsOnStateChanged(bool focus) = 0;
    // The start-up hand-off: the chosen manager starts the ad networks on its next frame.
    virtual void StartOpenAdFuntionality() {}
};

// The registered managers; a null member is a format without its manager, which the facade logs
// and refuses. Not owned: the managers sit on the Karvex object or below it.
struct KarvexFormats {
    InterstitialAds* interstitials = nullptr;
    RewardedVideoAds* rewardedVideo = nullptr;
    RewardedInterstitialAds* rewardedInterstitial = nullptr;
    AdmobBannerAds* admobBanners = nullptr;
    MaxBannerAds* maxBanners = nullptr;
    OpenAds* admobOpenAds = nullptr;
    OpenAds* maxOpenAds = nullptr;
};

}  // namespace trove
