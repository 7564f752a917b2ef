// Drawing frames of the largest level through SDL's software renderer, as the headless runtime and
// a window without a GPU do. Only the drawing is timed (building the render list, uploads, the
// device); the game's own frames between draws are not.
//
// BM_LevelRender/Settled: the level and its interface at rest, the common case while a player looks.
// BM_LevelRender/FindFeedback: an object found every 40 frames, its feedback in flight in each frame.
// BM_LevelRender/CameraMoving: the camera moves between frames (a drag), so no part of the frame is
// as it was: the whole frame is drawn from scratch, the worst case.
//
// TROVE_BENCH_PNG=DIR keeps a picture of each case's first frame, to check what was measured.

#include "BenchGame.h"
#include "backend/headless/HeadlessRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

enum class Case { Settled, FindFeedback, CameraMoving };
constexpr const char* kCaseNames[] = {"Settled", "FindFeedback", "CameraMoving"};
constexpr int kFramesPerFind = 40;

using Clock = std::chrono::steady_clock;

void BM_LevelRender(benchmark::State& state) {
    const auto which = static_cast<Case>(state.range(0));
    const glm::ivec2 size = state.range(1) == 0 ? glm::ivec2{540, 960} : glm::ivec2{1080, 1920};
    auto rt = bench::GameInLevel();
    auto renderer = backend::HeadlessRenderer::Create(size);
    eng::Camera* camera = rt ? bench::MainCamera(*rt) : nullptr;
    if (!rt || !renderer || !camera) {
        state.SkipWithError("no game, no renderer or no camera");
        return;
    }
    eng::Engine& engine = rt->Engine();
    engine.Render(*renderer);  // uploads every texture once
    const std::string label =
        std::string(kCaseNames[state.range(0)]) + " " + std::to_string(size.x) + "x" + std::to_string(size.y);
    if (const char* dir = std::getenv("TROVE_BENCH_PNG")) {
        std::string file = label;
        for (char& c : file)
            if (c == ' ') c = '-';
        renderer->SavePng(std::string(dir) + "/" + file + ".png");
    }

    eng::Transform& view = camera->GetGameObject().GetTransform();
    const glm::vec2 home = view.Position();
    auto& run = *trove::LevelManagerTrove::instance;
    int frame = 0;
    for (auto _ : state) {
        if (which == Case::FindFeedback) {
            if (frame % kFramesPerFind == 0)
                if (eng::GameObject* next = bench::NextToFind()) run.OnPickItemLM(*next);
            rt->Step();
        } else if (which == Case::CameraMoving) {
            // A slow drag back and forth, a few pixels a frame.
            const float phase = static_cast<float>(frame % 120) / 120.f;
            view.SetPosition(home + glm::vec2{0.6f * (phase < 0.5f ? phase : 1.f - phase), 0.f});
        }
        ++frame;
        const auto start = Clock::now();
        engine.Render(*renderer);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetLabel(label);
}

}  // namespace

BENCHMARK(BM_LevelRender)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"case", "size"})
    ->Iterations(400)  // ten finds at most, well within the first area
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
