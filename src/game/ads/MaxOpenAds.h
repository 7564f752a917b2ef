#pragma once

#include "game/ads/OpenAdsManager.h"

#include <string>

namespace trove {

// App-open ads on MAX. When the "OpenAds" section names any network but AdMob, it also
// initialises the networks at start-up (MAX first, then AdMob if anything uses it). MAX raises its
// callbacks on the main thread; they act at once.
class MaxOpenAds final : public OpenAdsManager {
    TROVE_COMPONENT(MaxOpenAds)

  public:
    static inline MaxOpenAds* instance = nullptr;
    [[nodiscard]] static MaxOpenAds* Instance() { return instance; }

    [[nodiscard]] bool HoldsAd() const override;

    void onOpenAdLoaded(const std::string& unit, const svc::MaxAdInfo& info);
    void onOpenAdFailed(const std::string& unit, const svc::AdError& error);
    void HandleAdDidPresentFullScreenContent(const std::string& unit, const svc::MaxAdInfo& info);
    void HandleAdFailedToPresentFullScreenContent(const std::string& unit, const svc::AdError& error,
                                                  const svc::MaxAdInfo& info);
    void HandleAdDidDismissFullScreenContent(const std::string& unit, const svc::MaxAdInfo& info);
    void OnAdRevenuePaidEvent(const std::string& unit, const svc::MaxAdInfo& info);
    void onClick(const std::string& unit, const svc::MaxAdInfo& info);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RequestAd() override;
    [[nodiscard]] bool CanShowNow() const override { return HoldsAd(); }
    void PresentAd() override;
    [[nodiscard]] bool IsAdmob() const override { return false; }
    void InitializeNetworks(bool launch) override;

  private:
    void InitializeAdmobIfUsed();
};

}  // namespace trove
