// The frames of a launch while the remote configuration fetches: the service is started, then the
// game's frames run while a loopback server takes 200 ms to answer with a document that carries a
// level order and the whole ads configuration; the frame that activates it and hands it on (the ads
// configuration read and applied, the saved switch flushed) is among them.
// Each iteration is one such launch; its time is the frames' work, the slowest frame a counter.

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "game/ads/FirebaseHandOffs.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/KarvexLog.h"
#include "game/ads/KarvexSettings.h"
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
using Clock = std::chrono::steady_clock;

// Supplies InitializeFirebase with what it needs from the game: a component to own its routines, a
// settings object to fill and an answer that the network is up. The remaining hand-offs do
// nothing, so the timed frames hold no backup routine, open ad or attribution work.
class Facade final : public eng::Component, public trove::FirebaseHandOffs {
    TROVE_COMPONENT(Facade)

  public:
    eng::Component& RoutineOwner() override { return *this; }
    trove::KarvexSettings& Settings() override { return settings; }
    void startFirebaseBackupCoroutine() override {}
    void StartOpenAdLogic(std::string_view) override {}
    bool isInternetAvailable() override { return true; }
    void initAppsFlyer(bool) override {}
    void applyTestMode() override {}
    void moveLastAdShownTimeBack(double) override {}
    trove::KarvexSettings settings;
};

// The ads file goes in as a string value, not as a nested object, so its quotes are escaped and
// the receiver has to parse it a second time.
std::string Document() {
    std::ifstream in(std::string(TROVE_ASSETS_DIR) + "/config/AdsConfig.json");
    std::stringstream ads;
    ads << in.rdbuf();
    return nlohmann::json{{"LevelOrder", "Room,CutiePie,CityPark,MiceWorld,Island,CityBeach"},
                          {"ItemCount", 6},
                          {"AdsConfig", ads.str()}}
        .dump();
}

void BM_FramesWhileFetching(benchmark::State& state) {
    const std::string doc = Document();
    httplib::Server server;
    // Runs on the server's own thread and reads doc by reference, so doc must live until the
    // listener is joined.
    server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content(doc, "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    // The process id keeps two runs at the same time from sharing a cache file.
    const fs::path dir = fs::temp_directory_path() / ("trove-bench-remote-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    trove::KarvexLog::SetEnabled(false);

    double slowest = 0.0;
    int frames = 0;
    for (auto _ : state) {
        fs::remove(dir / "remote_config.json");  // every launch asks the server
        eng::ScriptablePlatform platform("1.0");
        eng::MemorySettingsStore store;
        eng::EngineServices services;
        services.platform = &platform;
        services.settings = &store;
        services.assetsDir = TROVE_ASSETS_DIR;
        // Engine holds pointers to platform and store, which are declared earlier and so are
        // destroyed after it.
        eng::Engine engine(services);
        svc::HttpRemoteConfig remote({.url = "http://127.0.0.1:" + std::to_string(port) + "/config",
                                      .cacheFile = (dir / "remote_config.json").string(),
                                      .nowUtc = [&] { return platform.NowUtc(); }});
        // The installed pointer refers to a local of this iteration, so it is set back to null
        // below before remote goes out of scope.
        svc::InstallRemoteConfig(&remote);
        // The manager's state is static and would otherwise carry over from the launch before.
        trove::FirebaseManager::Restart();
        engine.Scenes().Register(
            "Start", [](eng::Scene& s, eng::LoadSteps&) { s.CreateObject("Karvex").AddComponent<Facade>(); });
        Facade* facade = engine.Scenes().LoadNow("Start")->FindObjectOfType<Facade>();
        double work = 0.0;
        // The clock starts before InitializeFirebase, so the cost of starting the service counts
        // towards the first frame.
        auto start = Clock::now();
        trove::FirebaseManager::InitializeFirebase(engine, *facade);
        // InitializeFirebase must have raised fetchInProgress by the time it returns, or no frame
        // would run and the iteration would report zero.
        while (trove::FirebaseManager::fetchInProgress) {
            engine.Frame(1.f / 60.f);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            work += seconds;
            slowest = std::max(slowest, seconds);
            ++frames;
            // Paces the loop at about 60 frames a second, so a 200 ms answer spans at least some
            // 12 frames. The sleep is left out of the work because start is taken again after it.
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            start = Clock::now();
        }
        state.SetIterationTime(work);
        engine.Shutdown();
        svc::InstallRemoteConfig(nullptr);
    }
    // Both counters span all ten launches: the slowest single frame of any of them, turned from
    // seconds into milliseconds, and the sum of their frames.
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["frames"] = frames;
    trove::FirebaseManager::Restart();
    // Stopping comes first because listen_after_bind returns only then; joining before it would
    // wait forever.
    server.stop();
    listener.join();
    fs::remove_all(dir);
}

}  // namespace

// The count is fixed because the library would otherwise choose it from the small manual time, and
// each launch also costs over 200 ms of waiting.
BENCHMARK(BM_FramesWhileFetching)->Iterations(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
