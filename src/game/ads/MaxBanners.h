#pragma once

#include "engine/Component.h"
#include "game/ads/KarvexFormats.h"
#include "services/AdNetwork.h"
#include "services/MaxNetwork.h"

#include <string>

namespace trove {

// The MAX banner and MRec. MAX raises its callbacks on the main thread, so they act at once. A
// banner asked for before init waits for it; an MRec asked for then is dropped. Sits on the Karvex
// object.
class MaxBanners final : public eng::Component, public MaxBannerAds {
    TROVE_COMPONENT(MaxBanners)

  public:
    static inline MaxBanners* instance = nullptr;
    [[nodiscard]] static MaxBanners* Instance() { return instance; }

    void ShowBanner(svc::MaxBannerPosition bannerPosition, bool canBannerBeAdaptive) override;
    void showBigBanner(svc::MaxBannerPosition bigBannerPosition) override;
    void hideBanner() override;
    void hideBigBanner() override;
    [[nodiscard]] svc::MaxBannerPosition CurrentSimpleBannerPosition() const override {
        return CurrentSimpleBannerPosition_;
    }
    [[nodiscard]] svc::MaxBannerPosition CurrentBigBannerPosition() const override {
        return CurrentBigBannerPosition_;
    }
    void SetInitialBanner(svc::MaxBannerPosition position) override {
        CurrentSimpleBannerPosition_ = position;
    }

    void SimpleHandleOnAdLoaded(const std::string& unit, const svc::MaxAdInfo& info);
    void SimpleHandleOnAdFailedToLoad(const std::string& unit, const svc::AdError& error);
    void OnAdRevenuePaidEventBanner(const std::string& unit, const svc::MaxAdInfo& info);
    void onBannerClicked(const std::string& unit, const svc::MaxAdInfo& info);
    void BigHandleOnAdLoaded(const std::string& unit, const svc::MaxAdInfo& info);
    void BigHandleOnAdFailedToLoad(const std::string& unit, const svc::AdError& error);
    void OnAdRevenuePaidEventBigBanner(const std::string& unit, const svc::MaxAdInfo& info);
    void onBigBannerClicked(const std::string& unit, const svc::MaxAdInfo& info);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Clicked(bool big, const svc::MaxAdInfo& info);

    svc::MaxBannerPosition CurrentSimpleBannerPosition_ = svc::MaxBannerPosition::TopCenter;
    svc::MaxBannerPosition CurrentBigBannerPosition_ = svc::MaxBannerPosition::BottomLeft;
};

}  // namespace trove
