/*
 * Builds the scene object that carries the ads facade and its format managers, and a separate one
 * for the ads bridge. The facade's settings are read from JSON before the managers are added, so
 * the ids are in place by the time they exist. The facade is then linked to the KarvexServices
 * found on the scene's roots, which must therefore be built first.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"
#include "game/ads/AdmobBanners.h"
#include "game/ads/AdmobOpenAds.h"
#include "game/ads/AdmobRVInter.h"
#include "game/ads/AdsBridgeScript.h"
#include "game/ads/InterestitialsManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/KarvexServices.h"
#include "game/ads/MaxBanners.h"
#include "game/ads/MaxOpenAds.h"
#include "game/ads/RVManager.h"
#include "game/scenes/Scenes.h"

namespace trove {

namespace {

constexpr const char* kKarvexConfig = "config/Karvex.json";

void ReadSettings(eng::Engine& engine, Karvex& kx) {
    const auto asset = engine.GetResources().LoadNow(kKarvexConfig);
    // A failed load returns before any field is touched, so the scene names too keep the defaults
    // of Karvex itself, not the constants used below.
    if (!asset || !asset->ok || !asset->isJson || !asset->json.is_object()) {
        eng::LogWarn("Karvex settings '{}' unreadable; ads run without ad-unit ids", kKarvexConfig);
        return;
    }
    const nlohmann::json& r = asset->json;
    kx.SplashSceneName = eng::Get(r, "SplashSceneName", std::string(kSplashScene));
    kx.MainMenuSceneName = eng::Get(r, "MainMenuSceneName", std::string(kGamePlayScene));
    kx.EnableByteBrew = eng::Get(r, "EnableByteBrew", kx.EnableByteBrew);
    kx.EnableBannerOnInit = eng::Get(r, "EnableBannerOnInit", kx.EnableBannerOnInit);
    kx.isChildDirected = eng::Get(r, "isChildDirected", kx.isChildDirected);
    // Pairs a JSON key with a member pointer, so one loop fills the string fields. A missing key
    // falls back to the field's current value; a new id needs a row here.
    for (auto [key, field] :
         {std::pair{"AdmobOpenAdID", &Karvex::AdmobOpenAdID},
          {"AdmobBannerID", &Karvex::AdmobBannerID},
          {"AdmobBigBannerID", &Karvex::AdmobBigBannerID},
          {"AdmobInterID", &Karvex::AdmobInterID},
          {"AdmobRVideoID", &Karvex::AdmobRVideoID},
          {"AdmobRVInterID", &Karvex::AdmobRVInterID},
          {"ApplovinSDKKey", &Karvex::ApplovinSDKKey},
          {"ApplovinOpenAdID", &Karvex::ApplovinOpenAdID},
          {"ApplovinBannerUnitID", &Karvex::ApplovinBannerUnitID},
          {"ApplovinBigBannerUnitID", &Karvex::ApplovinBigBannerUnitID},
          {"ApplovoinInterestitialUnitID", &Karvex::ApplovoinInterestitialUnitID},
          {"ApplovoinInterestitialUnitIDWithoutAdmob", &Karvex::ApplovoinInterestitialUnitIDWithoutAdmob},
          {"ApplovoinRewardedVideoUnitID", &Karvex::ApplovoinRewardedVideoUnitID}})
        kx.*field = eng::Get(r, key, kx.*field);
}

}  // namespace

void BuildKarvexObject(eng::Scene& scene) {
    eng::GameObject& object = scene.CreateObject("Karvex");
    ReadSettings(scene.GetEngine(), object.AddComponent<Karvex>());
    // The format managers wake after the facade, on its object, and survive with it.
    object.AddComponent<InterestitialsManager>();
    object.AddComponent<RVManager>();
    object.AddComponent<AdmobBanners>();
    object.AddComponent<MaxBanners>();
    object.AddComponent<AdmobOpenAds>();
    object.AddComponent<MaxOpenAds>();
    // The app services, built with the scene just before, read the facade's switches, which the
    // remote configuration updates, and pause open ads around the store's own screens.
    for (eng::GameObject* root : scene.Roots()) {
        KarvexServices* services = root->GetComponent<KarvexServices>();
        if (!services) continue;
        Karvex& kx = *object.GetComponent<Karvex>();
        // A plain pointer into the facade, so later changes to its switches are seen without
        // another copy. The Karvex component has to outlive the services' use of it.
        services->settings = &kx.settings;
        const eng::Handle<Karvex> facade(&kx);
        // The callback may be called long after this function returns, so it holds a handle and
        // does nothing when that no longer resolves.
        services->pauseOpenAdsTemporarily = [facade] {
            if (Karvex* k = facade.Resolve()) k->pauseOpenAdsTemporarily();
        };
        services->enableOpenAdsWhichWereTemporarilyPaused = [facade] {
            if (Karvex* k = facade.Resolve()) k->enableOpenAdsWhichWereTemporarilyPaused();
        };
    }
    // Rewarded interstitials stay off until the facade turns them on.
    eng::GameObject& rvInter = scene.CreateObject("RVInterObj");
    // As a child with its own active flag, this object can be switched on without touching the
    // managers on the parent.
    rvInter.SetParent(&object);
    rvInter.AddComponent<AdmobRVInter>();
    rvInter.SetActive(false);
}

void BuildAdsBridge(eng::Scene& scene) {
    scene.CreateObject("AdsBridgeScript").AddComponent<AdsBridgeScript>();
}

}  // namespace trove
