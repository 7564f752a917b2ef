#pragma once

#include "engine/Component.h"
#include "game/ads/AdHandOff.h"
#include "game/ads/KarvexFormats.h"
#include "services/AdNetwork.h"
#include "services/AdmobNetwork.h"

#include <memory>

namespace trove {

// The AdMob banner (standard or adaptive, optionally collapsible) and medium rectangle. Every show
// makes a new view; a hide destroys it. Events reach it through its per-frame step. Sits on the
// Karvex object.
class AdmobBanners final : public eng::Component, public AdmobBannerAds {
    TROVE_COMPONENT(AdmobBanners)

  public:
    static inline AdmobBanners* instance = nullptr;
    [[nodiscard]] static AdmobBanners* Instance() { return instance; }

    void ShowBanner(svc::AdmobAdSize adSize, svc::AdmobAdPosition bannerPosition,
                    bool CanBannerBeCollapseAble, bool CanBannerBeAdaptive) override;
    void showBigBanner(svc::AdmobAdPosition bigBannerPosition) override;
    void hideBanner() override;
    void hideBigBanner() override;
    [[nodiscard]] svc::AdmobAdSize CurrentSimpleBannerSize() const override {
        return CurrentSimpleBannerSize_;
    }
    [[nodiscard]] svc::AdmobAdPosition CurrentSimpleBannerPosition() const override {
        return CurrentSimpleBannerPosition_;
    }
    [[nodiscard]] svc::AdmobAdPosition CurrentBigBannerPosition() const override {
        return CurrentBigBannerPosition_;
    }
    void SetInitialBanner(svc::AdmobAdSize size, svc::AdmobAdPosition position) override;

    // The "collapsible" extra a request at `position` carries: "top", "bottom" or none.
    [[nodiscard]] static std::string CollapsibleExtra(svc::AdmobAdPosition position);
    [[nodiscard]] svc::AdId SimplebannerView() const { return SimplebannerView_; }
    [[nodiscard]] svc::AdId BigBannerView() const { return BigBannerView_; }

    // The callbacks, run from the per-frame step.
    void SimpleHandleOnAdLoaded();
    void SimpleHandleOnAdFailedToLoad(const svc::AdError& error);
    void SimpleHandleOnAdOpened();
    void SimpleHandleOnAdClosed();
    void onBannerAdPaid(const svc::AdmobAdValue& value);
    void BigHandleOnAdLoaded();
    void BigHandleOnAdFailedToLoad(const svc::AdError& error);
    void BigHandleOnAdOpened();
    void BigHandleOnAdClosed();
    void onBigBannerAdPaid(const svc::AdmobAdValue& value);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The anchored adaptive size at the screen's full width.
    [[nodiscard]] svc::AdmobAdSize AdaptiveSize() const;
    void Clicked(bool big);

    svc::AdId SimplebannerView_ = 0;
    svc::AdId BigBannerView_ = 0;
    svc::AdmobAdSize CurrentSimpleBannerSize_ = svc::kAdmobStandardBanner;
    svc::AdmobAdPosition CurrentSimpleBannerPosition_ = svc::AdmobAdPosition::Bottom;
    svc::AdmobAdPosition CurrentBigBannerPosition_ = svc::AdmobAdPosition::BottomLeft;
    bool isCurrentoverRideFirebaseSize = false;
    std::shared_ptr<AdHandOff> handOff_ = std::make_shared<AdHandOff>();
};

}  // namespace trove
