// The whole game's frame without drawing (the headless runtime's step: input, scenes, routines,
// tweens, UI, world, saved settings) in the largest shipped level while things are happening.
//
// BM_LogicFrame/FindFeedback: an object is found every 40 frames, so each measured frame has a
// find's feedback in flight (the icon flying to its slot, the info popup, the rising coin); the
// frame of the find itself includes the pick.
// BM_LogicFrame/CompassAndTimer: the compass needle turning towards its target with its countdown
// running, and the level timer counting down.
// Each iteration is one frame; the mean is the benchmark's time, the slowest frame a counter.

#include "BenchGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/TimerCompass.h"
#include "play/TimerManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kFramesPerFind = 40;
// Finds stay well below the first area's count, so no area-complete panel interrupts the run.
constexpr int kFinds = 12;

using Clock = std::chrono::steady_clock;

void BM_LogicFrame_FindFeedback(benchmark::State& state) {
    auto rt = bench::GameInLevel();
    if (!rt) {
        state.SkipWithError("no game in the level");
        return;
    }
    auto& run = *trove::LevelManagerTrove::instance;
    double slowest = 0.0;
    int frame = 0, found = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (frame++ % kFramesPerFind == 0)
            if (eng::GameObject* next = bench::NextToFind()) {
                run.OnPickItemLM(*next);
                ++found;
            }
        rt->Step();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
    }
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["finds"] = found;
    // The coins the finds paid out, as a check that the feedback ran to its end.
    state.counters["coins"] = rt->Engine().Settings().GetInt("Coins", 0);
}

void BM_LogicFrame_CompassAndTimer(benchmark::State& state) {
    auto rt = bench::GameInLevel();
    auto* compass = trove::TimerCompass::instance;
    auto* timer = trove::TimerManager::instance;
    if (!rt || !compass || !timer) {
        state.SkipWithError("no game in the level, or no compass or timer");
        return;
    }
    // Enough compasses for the run; each lasts its countdown.
    rt->Engine().Settings().SetInt("COMPASS", 50);
    timer->StartTimer(600.f, timer->timerFillImage.Resolve(), timer->timerProgressText.Resolve());
    double slowest = 0.0;
    int compassFrames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!compass->timerRunning) compass->StartCompass();
        rt->Step();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        compassFrames += compass->timerRunning && timer->timerRunning;
    }
    state.counters["slowest_ms"] = slowest * 1e3;
    // Frames in which both ran, as a check that the case measured what it says.
    state.counters["both_running"] = compassFrames;
}

}  // namespace

BENCHMARK(BM_LogicFrame_FindFeedback)
    ->Iterations(kFinds* kFramesPerFind)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicFrame_CompassAndTimer)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
