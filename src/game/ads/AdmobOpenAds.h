#pragma once

#include "game/ads/OpenAdsManager.h"

#include <optional>

namespace trove {

// App-open ads on AdMob. When the "OpenAds" section names AdMob, it also initialises the networks
// at start-up (AdMob first, then MAX if anything uses it). Its events reach it through its
// per-frame step.
class AdmobOpenAds final : public OpenAdsManager {
    TROVE_COMPONENT(AdmobOpenAds)

  public:
    static inline AdmobOpenAds* instance = nullptr;
    [[nodiscard]] static AdmobOpenAds* Instance() { return instance; }

    [[nodiscard]] bool HoldsAd() const override { return appOpenAd != 0; }

  protected:
    void Awake() override;
    void OnDestroy() override;
    void RequestAd() override;
    [[nodiscard]] bool CanShowNow() const override;
    void PresentAd() override;
    [[nodiscard]] bool IsAdmob() const override { return true; }
    void InitializeNetworks(bool launch) override;
    void AfterClose() override;

  private:
    void openAdLoadCallback(svc::AdId adTemp, const std::optional<svc::AdError>& error);
    void RegisterEventHandlers(svc::AdId ad);
    void InitializeMax(bool launch);

    svc::AdId appOpenAd = 0;
};

}  // namespace trove
