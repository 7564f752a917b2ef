// Drawing one settled frame of a level through SDL's software renderer, as the headless runtime
// and a window without a GPU do.

#include "app/Runtime.h"
#include "backend/headless/HeadlessRenderer.h"
#include "core/SimpleLevels_LevelManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// A running game with the level at `editorIndex` loaded and its camera settled.
std::unique_ptr<app::Runtime> GameWithLevel(int editorIndex) {
    const auto dir = std::filesystem::temp_directory_path() / "trove-bench-render";
    std::filesystem::remove_all(dir);
    app::RuntimeOptions options;
    options.dataDir = dir.string();
    options.assetsDir = TROVE_ASSETS_DIR;
    std::string error;
    auto rt = app::Runtime::Create(options, error);
    if (!rt) return nullptr;
    for (int i = 0; i < 60 * 3; ++i) rt->Step();
    if (auto* regular = trove::SimpleLevels_LevelManager::Instance) regular->SetlevelByCountSimple(editorIndex);
    for (int i = 0; i < 60 * 5; ++i) rt->Step();
    return rt;
}

void BM_LevelFrame(benchmark::State& state) {
    eng::logging::Setup("", false);
    auto rt = GameWithLevel(static_cast<int>(state.range(0)));
    const glm::ivec2 size = state.range(1) == 0 ? glm::ivec2{540, 960} : glm::ivec2{1080, 1920};
    auto renderer = backend::HeadlessRenderer::Create(size);
    if (!rt || !renderer) {
        state.SkipWithError("no game or no renderer");
        return;
    }
    rt->Engine().Render(*renderer);  // uploads every texture once
    for (auto _ : state) rt->Engine().Render(*renderer);
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y));
}

}  // namespace

// CityPark and Room (editor indices 4 and 5) at the default window size and at the reference size.
BENCHMARK(BM_LevelFrame)->Args({4, 0})->Args({5, 0})->Args({4, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
