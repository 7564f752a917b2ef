#pragma once

#include "engine/Component.h"
#include "services/AdmobNetwork.h"
#include "services/MaxNetwork.h"

#include <functional>
#include <string>

namespace trove {

// The game's side of the ads layer: readies Karvex when it starts and forwards the game's few ad
// calls, always with placement Default. Survives scene changes.
class AdsBridgeScript final : public eng::Component {
    TROVE_COMPONENT(AdsBridgeScript)

  public:
    static inline AdsBridgeScript* Instance = nullptr;

    // Nothing when ads were removed (saved "RemoveAds" 1); no close callback.
    void ShowInterstitial();
    void ShowInterstitialWithNoAdDelay();
    [[nodiscard]] bool IsRewardedVideoAvailable();
    // Plays a rewarded video; `_Reward` runs once it was earned. Then logs the event named `Log`.
    void ShowRewardedVideo(std::function<void()> _Reward, const std::string& Log);
    // Nothing when ads were removed; otherwise at the banners' current size and positions.
    void ShowBanner();
    void HideBanner();
    void ShowAppOpen() {}

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    [[nodiscard]] bool AdsRemoved();
};

}  // namespace trove
