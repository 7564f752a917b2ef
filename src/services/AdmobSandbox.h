#pragma once

#include "services/AdSandbox.h"
#include "services/AdmobNetwork.h"

#include <map>
#include <mutex>

namespace svc {

// A stand-in for Google Mobile Ads. Like the SDK it raises its ad events on a thread of its own
// until told at initialisation to use the main thread; then they come with the app's next frame.
class AdmobSandbox final : public AdmobNetwork, public AdSandbox {
  public:
    explicit AdmobSandbox(SandboxNetworkProfile profile, uint32_t seed = 0);
    ~AdmobSandbox() override;

    void SetRaiseAdEventsOnMainThread(bool onMainThread) override;
    void Initialize(std::function<void()> onInitialized) override;
    [[nodiscard]] bool IsInitialized() const override;
    void Load(AdFormat format, const std::string& adUnitId,
              std::function<void(AdId, const AdError*)> onLoaded) override;
    void SetEvents(AdId ad, AdmobAdEvents events) override;
    [[nodiscard]] bool CanShowAd(AdId ad) const override;
    void Show(AdId ad, std::function<void()> onUserEarnedReward = {}) override;
    void Destroy(AdId ad) override;
    [[nodiscard]] AdId CreateBannerView(AdFormat format, const std::string& adUnitId, AdmobAdSize size,
                                        AdmobAdPosition position, const std::string& collapsible) override;
    void LoadBanner(AdId view) override;
    void HideBanner(AdId view) override;
    void ShowBanner(AdId view) override;

    // The "collapsible" extra of the latest request of a banner view ("" when none).
    [[nodiscard]] std::string CollapsibleOf(AdId view) const;

  protected:
    void Deliver(const Event& event) override;

  private:
    mutable std::mutex handlersMutex_;
    std::function<void()> onInitialized_;
    bool initialized_ = false;
    std::map<AdId, std::function<void(AdId, const AdError*)>> loadCallbacks_;
    std::map<AdId, AdmobAdEvents> events_;
    std::map<AdId, std::function<void()>> rewards_;
    std::map<AdId, std::string> collapsible_;
};

}  // namespace svc
