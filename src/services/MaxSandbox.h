#pragma once

#include "services/AdSandbox.h"
#include "services/MaxNetwork.h"

#include <array>
#include <map>
#include <mutex>

namespace svc {

// A stand-in for AppLovin MAX. Its callbacks come on the main thread: with the app's frame for
// what the game asked, and at once for what the player (or the driver) does to an ad on screen.
class MaxSandbox final : public MaxNetwork, public AdSandbox {
  public:
    explicit MaxSandbox(SandboxNetworkProfile profile, uint32_t seed = 0);
    ~MaxSandbox() override;

    void InitializeSdk(const std::string& sdkKey, std::function<void()> onInitialized) override;
    [[nodiscard]] bool IsInitialized() const override;
    void SetCallbacks(AdFormat format, MaxAdCallbacks callbacks) override;
    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    [[nodiscard]] bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId) override;
    void CreateBanner(AdFormat format, const std::string& adUnitId, MaxBannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;

    // MAX's format name: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN".
    [[nodiscard]] static std::string FormatName(AdFormat format);
    [[nodiscard]] int MediationDebuggerOpened() const { return debuggerOpened_; }

  protected:
    void Deliver(const Event& event) override;

  private:
    std::function<void()> onInitialized_;
    bool initialized_ = false;
    std::array<MaxAdCallbacks, kAdFormatCount> callbacks_{};
    std::map<std::string, AdId> banners_;  // by unit
    int debuggerOpened_ = 0;
};

}  // namespace svc
