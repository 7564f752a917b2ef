// Memory over a long session: the six regular levels of the map, each played to its end through
// the taps a person makes, and then all six again, in one process on the headless runtime (the
// software renderer, whose textures live in this process's memory too).
//
// Prints the resident set and the live heap after the home screen and after every level, the
// peak resident set of the run, and how the last level compares with the second, next to the
// targets: a peak of at most 120 MB and the level after the last within 10 % of the second.

#include "BenchGame.h"
#include "app/ScenarioDriver.h"
#include "core/LevelAsset.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Textures.h"
#include "engine/world/TouchCamera.h"

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kRegularLevels = 6;
constexpr int kPasses = 2;
constexpr int kFps = 60;
constexpr double kPeakTarget = 120.0;
constexpr double kFlatTarget = 0.10;

// A field of /proc/self/status, in MiB (VmRSS now, VmHWM the peak).
double StatusMiB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0.0;
}

double HeapMiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

struct Sample {
    std::string what;
    double rss = 0, heap = 0, textures = 0;
};

Sample Take(app::Runtime& rt, std::string what) {
    // Freed pages go back first, so the resident set shows what is live.
    malloc_trim(0);
    return {std::move(what), StatusMiB("VmRSS"), HeapMiB(),
            static_cast<double>(rt.Engine().GetTextures().Bytes()) / (1024.0 * 1024.0)};
}

bool Active(app::Runtime& rt, const std::string& name) {
    bool found = false;
    for (eng::Scene* scene : rt.Engine().Scenes().LoadedScenes())
        scene->ForEachObject(
            [&](eng::GameObject& o) { found = found || (o.Name() == name && o.ActiveInHierarchy()); });
    return found;
}

// Plays the running level to its end, closing the panels on the way as the autoplay does; false
// when it did not end in time.
bool PlayLevel(app::Runtime& rt, app::ScenarioDriver& driver, std::string& why) {
    std::set<std::string> skipped;
    bool closeUp = true, zoomed = false;
    for (int step = 0; step < 1500; ++step) {
        auto* gm = trove::GameManager::instance;
        if (gm && gm->IsLevelCompleteState()) return true;
        bool panel = false;
        for (const auto& [name, button] :
             {std::pair{"AppreciationPanel", "AppreciationButton"},
              std::pair{"NewAreaPanel", "NewAreaButton"}, std::pair{"CompassInfo", "CompassTutorialDone"}})
            if (!panel && Active(rt, name)) {
                driver.Execute(std::string("tap-ui ") + button);
                driver.Frames(kFps * 2);
                panel = true;
            }
        if (panel) continue;
        if (Active(rt, "BgOverlay") || Active(rt, "CompassTutPanel")) {
            driver.Frames(kFps / 4);
            continue;
        }
        auto* run = trove::LevelManagerTrove::instance;
        eng::Camera* view = bench::MainCamera(rt);
        eng::TouchCamera* touch = view ? view->GetGameObject().GetComponent<eng::TouchCamera>() : nullptr;
        if (!run || run->gameStatus != trove::GameStatus::PLAYING || !touch || !touch->Enabled() ||
            touch->IsMoving()) {
            driver.Frames(kFps / 4);
            continue;
        }
        eng::GameObject* target = nullptr;
        for (const auto& h : run->activeHiddenObjectList)
            if (eng::GameObject* o = h.Resolve(); o && o->ActiveInHierarchy() &&
                                                  o->CompareTag(trove::kHiddenObjectTag) &&
                                                  !skipped.count(o->Name())) {
                target = o;
                break;
            }
        if (!target) {
            // What is left was out of reach at this zoom: the others at another one.
            if (skipped.empty()) {
                driver.Frames(kFps / 4);
                continue;
            }
            skipped.clear();
            driver.Execute(closeUp ? "wheel 540 900 -6" : "wheel 540 900 10");
            closeUp = !closeUp;
            driver.Frames(kFps / 2);
            continue;
        }
        if (!zoomed && !run->TutorialRunning() && touch->panEnabled) {
            // Closer in, and the list folded, so that nothing along the edges hides under it.
            zoomed = true;
            for (int i = 0; i < 3; ++i) driver.Execute("wheel 540 900 10");
            driver.Execute("tap-ui SVDownBtn");
            driver.Frames(kFps / 4);
        }
        if (!driver.TapObject(target->Name(), why)) skipped.insert(target->Name());
        driver.Frames(kFps / 5);
    }
    return false;
}

// Starts regular level `index` from the home screen as its map button does; false when it
// did not come.
bool StartLevel(app::Runtime& rt, int index) {
    auto* regular = trove::SimpleLevels_LevelManager::Instance;
    if (!regular) return false;
    if (auto* game = trove::GameManager::instance) game->SetGameMode(trove::GameMode::Regular);
    regular->SetlevelByCountSimple(index);
    bench::StepSeconds(rt, 6.f);
    auto* run = trove::LevelManagerTrove::instance;
    return run && !run->activeHiddenObjectList.empty();
}

}  // namespace

int main() {
    eng::logging::Setup("", false);
    const auto dir =
        std::filesystem::temp_directory_path() / ("trove-bench-memory-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    app::RuntimeOptions options;
    options.dataDir = dir.string();
    options.assetsDir = TROVE_ASSETS_DIR;
    std::string error;
    auto rt = app::Runtime::Create(options, error);
    if (!rt) {
        std::cerr << "bench_memory: no runtime: " << error << "\n";
        return 1;
    }
    // A player closes the ads that come between levels, as the autoplay's does; taps on an ad left
    // on screen would only click it.
    rt->SetAdsPlayer(true);
    bench::StepSeconds(*rt, 3.f);
    // A player past the first level's and the compass's tutorials, so every level plays the same.
    eng::SettingsStore& store = rt->Engine().Settings();
    store.SetInt("TutorialPlayed", 1);
    store.SetInt("CompassTutorialPlayed", 1);
    store.Save();
    if (!rt->Relaunch(error)) {
        std::cerr << "bench_memory: relaunch failed: " << error << "\n";
        return 1;
    }
    // The relaunch shows an app-open ad before the home screen: wait for the level map's manager.
    for (int i = 0; i < 15 && !trove::SimpleLevels_LevelManager::Instance; ++i) bench::StepSeconds(*rt, 1.f);
    bench::StepSeconds(*rt, 3.f);
    app::ScenarioDriver driver(*rt);

    std::vector<Sample> samples{Take(*rt, "home")};
    int failures = 0;
    for (int pass = 0; pass < kPasses; ++pass)
        for (int index = 0; index < kRegularLevels; ++index) {
            const std::string name =
                "pass " + std::to_string(pass + 1) + " level " + std::to_string(index + 1);
            std::string why;
            const bool started = StartLevel(*rt, index);
            if (!started || !PlayLevel(*rt, driver, why)) {
                std::cerr << "bench_memory: " << name
                          << (started ? " did not play to its end " : " did not start ") << why << "\n";
                ++failures;
            }
            driver.Execute("tap-ui HomeButton");
            bench::StepSeconds(*rt, 3.f);
            samples.push_back(Take(*rt, name));
        }

    std::printf("%-20s %10s %10s %12s\n", "after", "RSS MiB", "heap MiB", "textures MiB");
    for (const Sample& s : samples)
        std::printf("%-20s %10.1f %10.1f %12.1f\n", s.what.c_str(), s.rss, s.heap, s.textures);
    const double peak = StatusMiB("VmHWM");
    const double second = samples.size() > 2 ? samples[2].rss : 0.0;
    const double last = samples.back().rss;
    const double drift = second > 0 ? (last - second) / second : 0.0;
    std::printf("peak RSS %.1f MiB (target <= %.0f)\n", peak, kPeakTarget);
    std::printf(
        "after the last level %.1f MiB, after the second %.1f MiB: %+.1f %% (target within %.0f %%)\n", last,
        second, drift * 100.0, kFlatTarget * 100.0);
    std::filesystem::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
