// The home screen's frame without drawing while the daily-missions tab is open: the day's
// countdown to local midnight and every chest slot's unlock countdown running, with both day
// detectors watching for midnight. Each iteration is one frame; the slowest frame is a counter.

#include "BenchGame.h"
#include "app/Runtime.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/prefs/SettingsStore.h"
#include "game/economy/ChestManager.h"
#include "game/modes/mainMenuScript.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A player on the home screen with the missions unlocked, the tab open and a chest counting down
// in each slot; null when the game cannot get there.
std::unique_ptr<app::Runtime> HomeWithCountdowns(int& counting) {
    auto rt = bench::FreshGame("trove-bench-missions");
    if (!rt) return nullptr;
    std::string error;
    rt->Engine().Settings().SetInt("TutorialPlayed", 1);
    rt->Engine().Settings().SetInt("CompassTutorialPlayed", 1);
    rt->Engine().Settings().Save();
    if (!rt->Relaunch(error)) return nullptr;
    bench::StepSeconds(*rt, 4.f);
    // The relaunched engine has a store of its own.
    eng::SettingsStore& store = rt->Engine().Settings();
    store.SetInt("Level_Unlocked_", 3);
    trove::mainMenuScript* menu = trove::mainMenuScript::instance;
    eng::Scene* scene = rt->Engine().Scenes().ActiveScene();
    if (!menu || !scene) return nullptr;
    trove::ChestManager* chests = scene->FindObjectOfType<trove::ChestManager>(true);
    if (!chests) return nullptr;
    // One chest waits at a time: each showing of the chest panel moves it into the next free slot.
    for (size_t i = 0; i < chests->slots.size(); ++i) {
        store.SetInt("NewChest", static_cast<int>(i % 3) + 1);
        menu->openLevelSelection();
        bench::StepSeconds(*rt, 0.5f);
        menu->open_Daily_Task_Pannel();
        bench::StepSeconds(*rt, 2.f);
        if (trove::Slot* slot = chests->slots[i].Resolve()) slot->selectChest();
        bench::StepSeconds(*rt, 0.5f);
    }
    counting = 0;
    for (size_t i = 0; i < chests->slots.size(); ++i)
        counting += store.GetInt("IsStarted" + std::to_string(i), 0) == 1 ? 1 : 0;
    return rt;
}

void BM_HomeFrame_MissionsAndCountdowns(benchmark::State& state) {
    int counting = 0;
    auto rt = HomeWithCountdowns(counting);
    if (!rt) {
        state.SkipWithError("the missions tab cannot be had");
        return;
    }
    double slowest = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        rt->Step();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
    }
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["slot_countdowns"] = counting;
}

}  // namespace

BENCHMARK(BM_HomeFrame_MissionsAndCountdowns)
    ->UseManualTime()
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
