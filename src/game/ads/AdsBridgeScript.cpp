/*
 * Gives the game one persistent entry point to the ads in Karvex, which it initialises in Start.
 * Banners and interstitials are skipped when the RemoveAds setting is 1; rewarded videos are not
 * tested for it here. Without a Karvex object the calls do nothing and availability is false.
 */
#include "game/ads/AdsBridgeScript.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/Karvex.h"

namespace trove {

void AdsBridgeScript::Awake() {
    // A second copy, such as one from loading the scene again, destroys its own object and leaves
    // the first in charge.
    if (Instance && Instance != this) {
        GetScene().Destroy(GetGameObject());
        return;
    }
    Instance = this;
    GetEngine().Scenes().DontDestroyOnLoad(GetGameObject());
}

void AdsBridgeScript::Start() {
    // A duplicate that still reaches Start must not initialise Karvex a second time.
    if (Instance != this) return;
    if (Karvex* kx = Karvex::Instance())
        kx->initKarvex(svc::AdmobAdPosition::Bottom, svc::MaxBannerPosition::BottomCenter, false);
}

void AdsBridgeScript::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool AdsBridgeScript::AdsRemoved() {
    return GetEngine().Settings().GetInt("RemoveAds", 0) == 1;
}

void AdsBridgeScript::ShowInterstitial() {
    if (AdsRemoved()) return;
    if (Karvex* kx = Karvex::Instance()) kx->ShowInterestitial(Placeholders::Default);
}

void AdsBridgeScript::ShowInterstitialWithNoAdDelay() {
    if (AdsRemoved()) return;
    if (Karvex* kx = Karvex::Instance()) kx->ShowInterestitialWithNoAdDelay(Placeholders::Default);
}

bool AdsBridgeScript::IsRewardedVideoAvailable() {
    Karvex* kx = Karvex::Instance();
    return kx && kx->isRewardedVideoAvailable(Placeholders::Default);
}

void AdsBridgeScript::ShowRewardedVideo(std::function<void()> _Reward, const std::string& Log) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->showRewardedVideoAds(Placeholders::Default, std::move(_Reward));
    // Logged once the show has been requested, whether or not the reward is earned.
    kx->logEvent(Log);
}

void AdsBridgeScript::ShowBanner() {
    if (AdsRemoved()) return;
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // Repeats the last recorded size and positions; the fallbacks apply only when a format's
    // component is not registered.
    const AdmobBannerAds* admob = kx->formats.admobBanners;
    const MaxBannerAds* max = kx->formats.maxBanners;
    kx->ShowBanner(Placeholders::Default,
                   admob ? admob->CurrentSimpleBannerSize() : svc::kAdmobStandardBanner,
                   admob ? admob->CurrentSimpleBannerPosition() : svc::AdmobAdPosition::Bottom,
                   max ? max->CurrentSimpleBannerPosition() : svc::MaxBannerPosition::BottomCenter);
}

void AdsBridgeScript::HideBanner() {
    if (Karvex* kx = Karvex::Instance()) kx->hideBanner();
}

}  // namespace trove
