#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/ads/Placeholders.h"

#include <array>

namespace eng::ui {
class Text;
}

namespace trove {

// Drives the ads sample scene: one button per facade call, and a picker for the placement the
// calls pass. What an integrator taps through to try every placement without a device.
class KX_SampleScript final : public eng::Component {
    TROVE_COMPONENT(KX_SampleScript)

  public:
    // The placements the picker offers, in its order.
    static constexpr std::array<Placeholders, 8> kPlacements = {
        Placeholders::Default,       Placeholders::Menu,        Placeholders::Selection,
        Placeholders::LevelComplete, Placeholders::LevelFailed, Placeholders::GamePlay,
        Placeholders::AdBreak,       Placeholders::Revive};
    static constexpr const char* kNextScene = "KX_MainMenu";

    eng::Handle<eng::ui::Text> placementLabel;

    void InitSdk();
    void ShowInterstitial();
    void ShowBanner();
    void HideBanner();
    void ShowBigBanner();
    void HideBigBanner();
    void ShowRewardedVideo();
    void ShowRewardedInterstitial();
    void RateUs();
    void ChangeScene();
    void NextPlacement();
    [[nodiscard]] Placeholders Placement() const { return kPlacements[selected_]; }

  protected:
    void Start() override;

  private:
    void ShowPlacement();
    size_t selected_ = 0;
};

}  // namespace trove
