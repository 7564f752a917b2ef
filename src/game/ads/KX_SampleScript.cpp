/*
 * Connects the sample scene's buttons to the ads facade and logs what comes back. The interstitial
 * and rewarded calls pass the placement selected in the picker, while the two banner calls use
 * fixed ones. Without a facade the ad buttons do nothing. InitSdk has to be pressed first, because
 * the facade refuses interstitial, rewarded and big banner shows until it has been initialised.
 */
#include "game/ads/KX_SampleScript.h"

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/ads/Karvex.h"
#include "game/ads/KarvexLog.h"
#include "services/AdNetworks.h"
#include "services/MaxNetwork.h"

#include <string>

namespace trove {

void KX_SampleScript::Start() {
    ShowPlacement();
}

void KX_SampleScript::ShowPlacement() {
    // The label is optional: an unset or destroyed one resolves to null and the picker still
    // works.
    if (eng::ui::Text* label = placementLabel.Resolve())
        label->SetText("Placement: " + std::string(PlaceholderName(Placement())));
}

void KX_SampleScript::NextPlacement() {
    // Wraps round, so with eight placements index 7 is followed by 0 and Placement stays within
    // the array.
    selected_ = (selected_ + 1) % kPlacements.size();
    ShowPlacement();
}

void KX_SampleScript::InitSdk() {
    if (Karvex* kx = Karvex::Instance())
        kx->initKarvex(svc::AdmobAdPosition::Top, svc::MaxBannerPosition::TopCenter, false);
}

void KX_SampleScript::ShowInterstitial() {
    if (Karvex* kx = Karvex::Instance())
        kx->ShowInterestitial(Placement(), [] { KarvexLog::log("Sample: interstitial closed."); });
}

void KX_SampleScript::ShowBanner() {
    if (Karvex* kx = Karvex::Instance())
        kx->ShowBanner(Placeholders::LevelComplete, svc::kAdmobStandardBanner, svc::AdmobAdPosition::Bottom,
                       svc::MaxBannerPosition::BottomCenter);
}

void KX_SampleScript::HideBanner() {
    if (Karvex* kx = Karvex::Instance()) kx->hideBanner();
}

void KX_SampleScript::ShowBigBanner() {
    if (Karvex* kx = Karvex::Instance())
        kx->showBigBanner(Placeholders::LevelFailed, svc::AdmobAdPosition::BottomLeft,
                          svc::MaxBannerPosition::BottomLeft);
}

void KX_SampleScript::HideBigBanner() {
    if (Karvex* kx = Karvex::Instance()) kx->hideBigBanner();
}

void KX_SampleScript::ShowRewardedVideo() {
    if (Karvex* kx = Karvex::Instance())
        kx->showRewardedVideoAds(
            Placement(), [] { KarvexLog::log("Sample: rewarded video completed."); },
            [] { KarvexLog::log("Sample: rewarded video failed."); });
}

void KX_SampleScript::ShowRewardedInterstitial() {
    if (Karvex* kx = Karvex::Instance())
        kx->showRVInter(
            Placement(), [] { KarvexLog::log("Sample: rewarded interstitial completed."); },
            [] { KarvexLog::log("Sample: rewarded interstitial failed."); });
}

void KX_SampleScript::RateUs() {
    if (Karvex* kx = Karvex::Instance()) kx->ShowRateUsDialog(3);
    // The MAX debugger opens from the same button, whether or not a facade exists, as long as the
    // MAX network does.
    if (svc::MaxNetwork* max = svc::CurrentAdNetworks().max) max->ShowMediationDebugger();
}

void KX_SampleScript::ChangeScene() {
    GetEngine().Scenes().LoadScene(kNextScene);
}

}  // namespace trove
