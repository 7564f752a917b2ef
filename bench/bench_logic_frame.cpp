// The whole game's frame without drawing (the headless runtime's step: input, scenes, routines,
// tweens, UI, world, saved settings) in the largest shipped level while things are happening.
//
// BM_LogicFrame/FindFeedback: an object is found every 40 frames, so each measured frame has a
// find's feedback in flight (the icon flying to its slot, the info popup, the rising coin); the
// frame of the find itself includes the pick.
// BM_LogicFrame/CompassAndTimer: the compass needle turning towards its target with its countdown
// running, and the level timer counting down.
// BM_LogicFrame/AreaOpening: the first area's objects found (untimed), then the frames from the
// find that completes the area: its panel, the panel's button, the camera's flight into the new
// area and the area's reveal.
// BM_UiInLevel/Layout and /HitTest: the level's interface laid out once (what the game forces
// before it scrolls the icon list to a find), and a hit test of one screen point (layout included, as
// every tap's is).
// Each iteration of the frame cases is one frame; the mean is the benchmark's time, the worst frame (wall
// clock and the thread's CPU time) counters; `find_worst_*` are the frames of a find alone.

#include "BenchGame.h"
#include "FrameTimes.h"
#include "engine/prefs/SqliteSettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "play/AreaHolder.h"
#include "play/TimerCompass.h"
#include "play/TimerManager.h"
#include "play/UIManagerTrove.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFramesPerFind = 40;
// Finds stay well below the first area's count, so no area-complete panel interrupts the run.
constexpr int kFinds = 12;

// The settings store's log copied back during the case: on its own thread, and on the game's (in a
// frame) when that thread fell behind.
eng::WalCheckpointer::Counts Checkpoints(app::Runtime& rt) {
    const auto* store = dynamic_cast<const eng::SqliteSettingsStore*>(&rt.Engine().Settings());
    return store ? store->Checkpoints() : eng::WalCheckpointer::Counts{};
}

void CountCheckpoints(benchmark::State& state, app::Runtime& rt, const eng::WalCheckpointer::Counts& before) {
    const auto done = Checkpoints(rt);
    state.counters["log_copies"] = done.background - before.background;
    state.counters["log_copies_in_frame"] = done.onWriter - before.onWriter;
}

void BM_LogicFrame_FindFeedback(benchmark::State& state) {
    auto rt = bench::GameInLevel();
    if (!rt) {
        state.SkipWithError("no game in the level");
        return;
    }
    auto& run = *trove::LevelManagerTrove::instance;
    bench::FrameTimes all, finds;
    const auto copies = Checkpoints(*rt);
    int frame = 0, found = 0;
    for (auto _ : state) {
        const bool find = frame++ % kFramesPerFind == 0;
        all.Begin();
        finds.Begin();
        if (find)
            if (eng::GameObject* next = bench::NextToFind()) {
                run.OnPickItemLM(*next);
                ++found;
            }
        rt->Step();
        if (find) finds.End();
        state.SetIterationTime(all.End());
        all.Pace();
    }
    all.Report(state);
    finds.Report(state, "find_");
    finds.ListSlow("find");
    all.ListSlow("find feedback");
    state.counters["finds"] = found;
    // The coins the finds paid out, as a check that the feedback ran to its end.
    state.counters["coins"] = rt->Engine().Settings().GetInt("Coins", 0);
    CountCheckpoints(state, *rt, copies);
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
    bench::FrameTimes frames;
    int compassFrames = 0;
    for (auto _ : state) {
        frames.Begin();
        if (!compass->timerRunning) compass->StartCompass();
        rt->Step();
        state.SetIterationTime(frames.End());
        frames.Pace();
        compassFrames += compass->timerRunning && timer->timerRunning;
    }
    frames.Report(state);
    // Frames in which both ran, as a check that the case measured what it says.
    state.counters["both_running"] = compassFrames;
}

// Frames from the find that completes the first area until its reveal has played out.
constexpr int kAreaOpeningFrames = 6 * 60;

void BM_LogicFrame_AreaOpening(benchmark::State& state) {
    auto rt = bench::GameInLevel();
    auto* run = trove::LevelManagerTrove::instance;
    trove::AreaHolder* holder = run ? run->AreaHolderObj.Resolve() : nullptr;
    auto* ui = trove::UIManagerTrove::instance;
    if (!rt || !holder || !ui || holder->AreaCount() < 2) {
        state.SkipWithError("no game in the level, or a level of one area");
        return;
    }
    // All but the last object of the first area, a few frames apart (untimed).
    const int areaFinds = run->maxHiddenObjectToFound;
    for (int i = 0; i + 1 < areaFinds; ++i) {
        if (eng::GameObject* next = bench::NextToFind()) run->OnPickItemLM(*next);
        bench::StepSeconds(*rt, 0.25f);
    }
    bench::StepSeconds(*rt, 2.f);
    const int areaBefore = holder->AreaUnlockedTill;
    const auto copies = Checkpoints(*rt);
    bench::FrameTimes frames;
    int frame = 0;
    bool pressed = false;
    for (auto _ : state) {
        frames.Begin();
        if (frame == 0)
            if (eng::GameObject* next = bench::NextToFind()) run->OnPickItemLM(*next);
        // The panel's button, a second after the panel came up, as a player would press it.
        eng::GameObject* panel = ui->NewAreaPanle.Resolve();
        if (!pressed && frame >= 60 && panel && panel->ActiveInHierarchy()) {
            run->OpenNextArea();
            pressed = true;
        }
        rt->Step();
        state.SetIterationTime(frames.End());
        frames.Pace();
        ++frame;
    }
    frames.Report(state);
    frames.ListSlow("area opening");
    // As a check that the case measured what it says.
    state.counters["area_opened"] = holder->AreaUnlockedTill > areaBefore && pressed;
    CountCheckpoints(state, *rt, copies);
}

void BM_UiInLevel_Layout(benchmark::State& state) {
    auto rt = bench::GameInLevel();
    if (!rt) {
        state.SkipWithError("no game in the level");
        return;
    }
    for (auto _ : state) rt->Engine().Ui().Layout();
}

void BM_UiInLevel_HitTest(benchmark::State& state) {
    auto rt = bench::GameInLevel();
    if (!rt) {
        state.SkipWithError("no game in the level");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(rt->Engine().Ui().HitTest({540.f, 900.f}));
}

}  // namespace

BENCHMARK(BM_LogicFrame_FindFeedback)
    ->Iterations(kFinds* kFramesPerFind)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicFrame_CompassAndTimer)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicFrame_AreaOpening)
    ->Iterations(kAreaOpeningFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_UiInLevel_Layout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiInLevel_HitTest)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
