// The frames of a fresh install's start-up while the remote configuration fetches (argument 0: with
// an empty game scene, the start-up's own work; 1: loading the real game scene): the real splash
// scene with the ads layer, its consent, the analytics start, the held background load of the game
// scene and the splash's loading bar, against a loopback server that takes 200 ms to answer with a
// level order and the whole ads configuration. Each iteration is one launch, from its first frame
// to the frame that has handled the fetch; its time is the frames' work. Counters: the slowest
// frame; the slowest of the other frames than those in which the held game scene's load moved on
// (the engine runs a load's steps, the scene's builder first, within the window's budget of a
// frame, a step at least); how many frames the load moved on in.

#include "FrameTimes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/KarvexLog.h"
#include "game/core/GameManager.h"
#include "game/scenes/Scenes.h"
#include "game/shell/ResourceLoader.h"
#include "services/HttpRemoteConfig.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string Document() {
    std::ifstream in(std::string(TROVE_ASSETS_DIR) + "/config/AdsConfig.json");
    std::stringstream ads;
    ads << in.rdbuf();
    return nlohmann::json{{"LevelOrder", "Room,CutiePie,CityPark,MiceWorld,Island,CityBeach"},
                          {"AdsConfig", ads.str()}}
        .dump();
}

// state.range(0): 1 loads the real game scene, 0 an empty one of its name (the start-up's own work).
void BM_StartUpFramesWhileFetching(benchmark::State& state) {
    const bool realGameScene = state.range(0) == 1;
    eng::logging::Setup("", false);
    const std::string doc = Document();
    httplib::Server server;
    server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content(doc, "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    const fs::path dir = fs::temp_directory_path() / ("trove-bench-startup-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    double slowest = 0.0;
    double slowestStartUp = 0.0;
    int frames = 0;
    int loadFrames = 0;
    bench::FrameTimes times;
    for (auto _ : state) {
        fs::remove(dir / "remote_config.json");  // every launch asks the server
        trove::GameManager::firstOpen = false;
        trove::ResourceLoader::Pool.clear();
        eng::ScriptablePlatform platform("1.0");
        eng::MemorySettingsStore store;
        eng::EngineServices services;
        services.platform = &platform;
        services.settings = &store;
        services.assetsDir = TROVE_ASSETS_DIR;
        eng::Engine engine(services);
        if (realGameScene) {
            trove::RegisterScenes(engine.Scenes());
        } else {
            engine.Scenes().Register(trove::kSplashScene, trove::BuildSplashScene);
            engine.Scenes().Register(trove::kGamePlayScene,
                                     [](eng::Scene& scene, eng::LoadSteps&) { scene.CreateObject("Game"); });
        }
        svc::HttpRemoteConfig remote({.url = "http://127.0.0.1:" + std::to_string(port) + "/config",
                                      .cacheFile = (dir / "remote_config.json").string(),
                                      .nowUtc = [&] { return platform.NowUtc(); }});
        svc::InstallRemoteConfig(&remote);
        trove::FirebaseManager::Restart();
        engine.Scenes().LoadNow(trove::kSplashScene);
        double work = 0.0;
        bool started = false;
        for (int i = 0; i < 600 && (!started || trove::FirebaseManager::fetchInProgress); ++i) {
            const trove::Karvex* kx = trove::Karvex::Instance();
            const auto load = kx ? kx->MainMenuLoad() : nullptr;
            const float before = load ? load->Progress() : -1.f;
            times.Begin();
            engine.Frame(1.f / 60.f);
            const double seconds = times.End();
            work += seconds;
            slowest = std::max(slowest, seconds);
            const auto after = kx ? kx->MainMenuLoad() : nullptr;
            const bool loading = after && after->Progress() != before;
            if (!loading) slowestStartUp = std::max(slowestStartUp, seconds);
            loadFrames += loading;
            ++frames;
            started = started || trove::FirebaseManager::fetchInProgress;
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
        state.SetIterationTime(work);
        engine.Shutdown();
        svc::InstallRemoteConfig(nullptr);
    }
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["slowest_without_scene_load_ms"] = slowestStartUp * 1e3;
    state.counters["scene_load_frames"] = loadFrames;
    state.counters["frames"] = frames;
    times.Report(state);
    trove::FirebaseManager::Restart();
    server.stop();
    listener.join();
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_StartUpFramesWhileFetching)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
