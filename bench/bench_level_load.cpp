// Loading a level into the gameplay scene, real fonts and the software renderer's uploads
// included.
//
// BM_LevelLoad/<level>: one level from its file text to a level ready to place: the JSON parse,
// the model and its checks, the hierarchy with its sprites and colliders, the art and covers baked,
// the textures uploaded. Glyphs are already in the texture cache (they stay there for the
// process); BM_LevelLoadColdGlyphs is the first load of a process, the font drawing every glyph.
//
// BM_AsyncLoadFrames/<level>: the load as the game does it, through the regular level manager,
// frame by frame. Reports the longest frame of the load (the frame's work plus the texture uploads
// it causes; drawing is not load work) and the number of frames until the level is in place.
//
// BM_FirstAsyncLoadOfAProcess/<level>: the same for the first load of a process (fresh fonts, every
// glyph drawn during the load): the worst frame, the frames until the level is in place, the load's
// work over all its frames and when it is ready at 60 frames a second.

#include "backend/headless/HeadlessRenderer.h"
#include "backend/sdl/SdlFonts.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Textures.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "engine/res/Resources.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/play/LevelBuilder.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"
#include "game/shell/ResourceLoader.h"

#include "FrameTimes.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every shipped level, by the regular manager's editor index where it has one.
struct Shipped {
    const char* file;
    int editorIndex;  // -1: an alternative first level, not reachable before remote configuration
};
constexpr Shipped kLevels[] = {
    {"CityBeach", -1},
    {"Island", -1},
    {"MiceWorld", -1},
    {"CutiePie", -1},
    {"CityPark", 4},
    {"Room", 5},
    {"CityBeach_oldFirstLevel", 0},
    {"Island_oldFirstLevel", 1},
    {"MiceWorld_oldFirstLevel", 2},
    {"CutiePie_oldFirstLevel", 3},
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The gameplay scene's level machinery over fonts and an off-screen renderer.
class World {
  public:
    explicit World(eng::FontService* fonts) {
        trove::ResourceLoader::Pool.clear();
        eng::EngineServices s;
        s.platform = &platform_;
        s.settings = &store_;
        s.fonts = fonts;
        s.assetsDir = TROVE_ASSETS_DIR;
        engine = std::make_unique<eng::Engine>(s);
        engine->Scenes().Register("GamePlay", [this](eng::Scene& scene, eng::LoadSteps&) {
            scene.CreateObject("GameData").AddComponent<trove::GameData>();
            auto& game = scene.CreateObject("GameManager").AddComponent<trove::GameManager>();
            eng::GameObject& cam = scene.CreateObject("Main Camera");
            cam.AddComponent<eng::Camera>();
            cam.AddComponent<eng::TouchCamera>();
            scene.CreateObject("UIManagerTrove").AddComponent<trove::UIManagerTrove>();
            scene.CreateObject("LevelManagerTrove").AddComponent<trove::LevelManagerTrove>();
            regular = &scene.CreateObject("SimpleLevels_LevelManager")
                           .AddComponent<trove::SimpleLevels_LevelManager>();
            game.levelManagers[0] = regular;
        });
        scene = engine->Scenes().LoadNow("GamePlay");
        renderer = backend::HeadlessRenderer::Create({540, 960}, {1080, 1920});
        // The tutorial is done, so nothing of the first level's start differs between levels.
        store_.SetInt("TutorialPlayed", 1);
        engine->Frame(1.f / 60.f);
    }
    ~World() { engine->Shutdown(); }

    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<backend::HeadlessRenderer> renderer;
    eng::Scene* scene = nullptr;
    trove::SimpleLevels_LevelManager* regular = nullptr;

  private:
    eng::ScriptablePlatform platform_;
    eng::MemorySettingsStore store_;
};

// Parse, build, bake and upload one level; the level is left under `parent`.
bool LoadOnce(World& w, const std::string& text, eng::GameObject& parent) {
    auto asset = std::make_shared<eng::Asset>();
    asset->json = nlohmann::json::parse(text);
    asset->isJson = asset->ok = true;
    trove::LevelBuilder builder(parent, asset, int64_t{1} << 50);
    if (builder.Finish() != trove::LevelBuilder::Status::Done) return false;
    w.engine->GetTextures().Sync(w.renderer->Device());
    return true;
}

void BM_LevelLoad(benchmark::State& state) {
    const Shipped& level = kLevels[state.range(0)];
    static backend::SdlFonts fonts;
    World w(&fonts);
    const std::string text = ReadText(std::string(TROVE_ASSETS_DIR) + "/levels/" + level.file + ".json");
    // The glyphs are drawn once, as a process does on its first load.
    {
        eng::GameObject& warm = w.scene->CreateObject("Warm");
        if (!LoadOnce(w, text, warm)) state.SkipWithError("the level does not build");
        w.scene->Destroy(warm);
        w.engine->Frame(1.f / 60.f);
    }
    for (auto _ : state) {
        eng::GameObject& parent = w.scene->CreateObject("Level Parent");
        if (!LoadOnce(w, text, parent)) state.SkipWithError("the level does not build");
        state.PauseTiming();
        w.scene->Destroy(parent);
        w.engine->Frame(1.f / 60.f);
        state.ResumeTiming();
    }
    state.SetLabel(std::string(level.file) + (fonts.HasEmojiFont() ? "" : " (placeholder glyphs)"));
}
BENCHMARK(BM_LevelLoad)->DenseRange(0, std::size(kLevels) - 1)->Unit(benchmark::kMillisecond);

void BM_LevelLoadColdGlyphs(benchmark::State& state) {
    const Shipped& level = kLevels[state.range(0)];
    const std::string text = ReadText(std::string(TROVE_ASSETS_DIR) + "/levels/" + level.file + ".json");
    for (auto _ : state) {
        state.PauseTiming();
        auto fonts = std::make_unique<backend::SdlFonts>();
        auto w = std::make_unique<World>(fonts.get());
        eng::GameObject& parent = w->scene->CreateObject("Level Parent");
        state.ResumeTiming();
        if (!LoadOnce(*w, text, parent)) state.SkipWithError("the level does not build");
        state.PauseTiming();
        w.reset();
        fonts.reset();
        state.ResumeTiming();
    }
    state.SetLabel(level.file);
}
BENCHMARK(BM_LevelLoadColdGlyphs)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AsyncLoadFrames(benchmark::State& state) {
    const Shipped& level = kLevels[state.range(0)];
    static backend::SdlFonts fonts;
    World w(&fonts);
    double longest = 0.0, longestCold = 0.0;
    int frames = 0;
    bool first = true;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        frames = 0;
        bool request = true;
        while ((request || w.regular->IsLoading()) && frames < 10000) {
            // Frames come 1/60 s apart; the worker reads the file meanwhile.
            w.engine->GetResources().WaitForWorker();
            const Clock::time_point t0 = Clock::now();
            // The request comes from a tap, inside a frame; with the file cached the first step
            // of the build runs right there.
            if (request) w.regular->SetlevelByCountSimple(level.editorIndex);
            request = false;
            w.engine->Frame(1.f / 60.f);
            w.engine->GetTextures().Sync(w.renderer->Device());
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            (first ? longestCold : longest) = std::max(first ? longestCold : longest, ms);
            ++frames;
        }
        if (!w.regular->LoadFault().empty()) state.SkipWithError(w.regular->LoadFault().c_str());
        first = false;
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_first_load_frame_ms"] = longestCold;
    state.counters["frames"] = frames;
    state.SetLabel(level.file);
}
BENCHMARK(BM_AsyncLoadFrames)->Arg(4)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_FirstAsyncLoadOfAProcess(benchmark::State& state) {
    const Shipped& level = kLevels[state.range(0)];
    bench::FrameTimes frames;
    double work = 0.0;
    int count = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fonts = std::make_unique<backend::SdlFonts>();
        auto w = std::make_unique<World>(fonts.get());
        state.ResumeTiming();
        bool request = true;
        int n = 0;
        while ((request || w->regular->IsLoading()) && n < 10000) {
            w->engine->GetResources().WaitForWorker();
            frames.Begin();
            if (request) w->regular->SetlevelByCountSimple(level.editorIndex);
            request = false;
            w->engine->Frame(1.f / 60.f);
            w->engine->GetTextures().Sync(w->renderer->Device());
            work += frames.End();
            ++n;
        }
        if (!w->regular->LoadFault().empty()) state.SkipWithError(w->regular->LoadFault().c_str());
        count += n;
        ++runs;
        state.PauseTiming();
        w.reset();
        fonts.reset();
        state.ResumeTiming();
    }
    frames.Report(state);
    state.counters["frames"] = static_cast<double>(count) / runs;
    state.counters["work_ms"] = work * 1e3 / runs;
    state.counters["ready_after_ms"] = static_cast<double>(count) / runs * 1e3 / 60.0;
    state.SetLabel(level.file);
}
BENCHMARK(BM_FirstAsyncLoadOfAProcess)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
