// One engine frame with 1,000 active objects, each with a component that updates every frame and
// a running tween (target: 0.2 ms a frame in the release build); the worst frame as counters.

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include "FrameTimes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Turns a little every frame, the way the game's idle animations do.
class Spinner final : public eng::Component {
    TROVE_COMPONENT(Spinner)

  protected:
    void Update() override {
        angle_ += 90.f * GetEngine().GetTime().DeltaTime();
        GetTransform().SetLocalRotation(angle_);
    }

  private:
    float angle_ = 0.f;
};

struct Stage {
    eng::ScriptablePlatform platform;
    eng::MemorySettingsStore settings;
    std::unique_ptr<eng::Engine> engine;

    Stage(int objects, bool tweens) {
        eng::EngineServices s;
        s.platform = &platform;
        s.settings = &settings;
        engine = std::make_unique<eng::Engine>(s);
        engine->Scenes().Register("Bench", [](eng::Scene&, eng::LoadSteps&) {});
        eng::Scene& scene = *engine->Scenes().LoadNow("Bench");
        for (int i = 0; i < objects; ++i) {
            eng::GameObject& o = scene.CreateObject("Object " + std::to_string(i));
            o.AddComponent<Spinner>();
            if (tweens)
                eng::tween::LocalMove(o, {static_cast<float>(i % 40), 3.f},
                                      0.5f + 0.001f * static_cast<float>(i))
                    .SetEase(eng::Ease::InOutQuad)
                    .SetLoops(-1, eng::LoopType::Yoyo);
        }
        engine->Frame(1.f / 60.f);  // Start hooks and first tween steps out of the way
    }
};

void BM_Frame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const bool tweens = state.range(1) != 0;
    Stage stage(objects, tweens);
    bench::FrameTimes frames;
    for (auto _ : state) {
        frames.Begin();
        stage.engine->Frame(1.f / 60.f);
        frames.End();
    }
    frames.Report(state);
    if (tweens && stage.engine->Tweens().ActiveCount() != static_cast<size_t>(objects))
        state.SkipWithError("tweens stopped running");
    state.SetItemsProcessed(state.iterations() * objects);
}

BENCHMARK(BM_Frame)
    ->ArgNames({"objects", "tweens"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
