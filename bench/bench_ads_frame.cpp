// The ads layer's share of a frame: the Karvex facade and every format manager's per-frame step
// (interstitials, rewarded video and interstitial, both banner managers, both open-ad managers,
// the bridge) with every full-screen format loaded on both sandbox networks and nothing on screen.
// The scene holds only the ads object, so the engine's frame around the steps (input, routines,
// tweens, the settings flush) is counted too; the networks' own time between frames is not.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "game/ads/InterestitialsManager.h"
#include "game/ads/Karvex.h"
#include "game/scenes/Scenes.h"
#include "services/AdNetworks.h"
#include "services/AdSandboxProfile.h"
#include "services/AdmobSandbox.h"
#include "services/MaxSandbox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr float kFrame = 1.f / 60.f;
using Clock = std::chrono::steady_clock;

void BM_AdsFrame_EverythingLoadedNothingShowing(benchmark::State& state) {
    eng::logging::Setup("", false);
    eng::ScriptablePlatform platform;
    platform.SetFollowsFrames(true);
    eng::MemorySettingsStore store;
    // A later session: every format's placement rules let it load.
    store.SetInt("SDKsessionNumber", 4);
    svc::AdmobSandbox admob(svc::DefaultSandboxProfile().admob, 1);
    svc::MaxSandbox max(svc::DefaultSandboxProfile().max, 2);
    svc::InstallAdNetworks({&admob, &max});
    {
        eng::EngineServices services;
        services.platform = &platform;
        services.settings = &store;
        services.assetsDir = TROVE_ASSETS_DIR;
        eng::Engine engine(services);
        engine.Scenes().Register("Ads", [](eng::Scene& scene, eng::LoadSteps&) {
            trove::BuildKarvexObject(scene);
            trove::BuildAdsBridge(scene);
        });
        engine.Scenes().Register("Menu",
                                 [](eng::Scene& scene, eng::LoadSteps&) { scene.CreateObject("Menu"); });
        engine.Scenes().LoadNow("Ads");
        trove::Karvex* kx = trove::Karvex::Instance();
        kx->SplashSceneName = "Ads";
        auto frame = [&] {
            platform.AdvanceBy(kFrame);
            admob.Advance(kFrame);
            max.Advance(kFrame);
            engine.Frame(kFrame);
        };
        frame();
        // Off the splash before the launch open ad loads, so it is held rather than shown.
        engine.Scenes().LoadNow("Menu");
        for (int i = 0; i < 6 * 60; ++i) frame();

        auto* inter = trove::InterestitialsManager::Instance();
        const bool loaded = kx && inter && inter->getMaxAdAvailable() && inter->getDoubleAdAvailable() &&
                            kx->isInterestitialAvailable(trove::Placeholders::Menu) &&
                            kx->isRewardedVideoAvailable(trove::Placeholders::Default) &&
                            kx->isRewardedVideoAvailable(trove::Placeholders::Menu) &&
                            kx->isRewardedInterestitialAvailble() && !admob.FullScreen() && !max.FullScreen();
        if (!loaded) {
            state.SkipWithError("not every format loaded, or something is on screen");
            engine.Shutdown();
            svc::InstallAdNetworks({});
            return;
        }

        double slowest = 0.0;
        for (auto _ : state) {
            platform.AdvanceBy(kFrame);
            admob.Advance(kFrame);
            max.Advance(kFrame);
            const auto start = Clock::now();
            engine.Frame(kFrame);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(seconds);
            slowest = std::max(slowest, seconds);
        }
        state.counters["slowest_ms"] = slowest * 1e3;
        state.counters["still_nothing_on_screen"] = !admob.FullScreen() && !max.FullScreen();
        engine.Shutdown();
    }
    svc::InstallAdNetworks({});
}
BENCHMARK(BM_AdsFrame_EverythingLoadedNothingShowing)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
