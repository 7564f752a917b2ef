// Picking one object among 10,000 colliders scattered over a big area (target: 2 us a pick).
// Also: the first pick of a frame (at 100, 1,000 and 10,000 colliders: it must not grow with their
// number), a pick while one collider keeps moving, and a pick that rebuilds the grid. The picks that
// follow a frame report their worst as counters.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"
#include "engine/world/CircleCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldSystem.h"

#include "FrameTimes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr float kArea = 1000.f;  // world units on a side

struct Field {
    eng::ScriptablePlatform platform;
    eng::MemorySettingsStore settings;
    std::unique_ptr<eng::Engine> engine;
    std::vector<eng::GameObject*> objects;
    std::vector<glm::vec2> probes;  // SCREEN points

    explicit Field(int count) {
        eng::EngineServices s;
        s.platform = &platform;
        s.settings = &settings;
        engine = std::make_unique<eng::Engine>(s);
        engine->Scenes().Register("Field", [](eng::Scene&, eng::LoadSteps&) {});
        eng::Scene& scene = *engine->Scenes().LoadNow("Field");
        // The camera sees the whole field, so every screen point lands somewhere in it.
        scene.CreateObject("Camera").AddComponent<eng::Camera>(kArea * 0.5f * 1920.f / 1080.f);

        std::mt19937 rng(5);
        std::uniform_real_distribution<float> pos(-kArea * 0.5f, kArea * 0.5f), size(0.5f, 4.f),
            angle(0.f, 360.f);
        for (int i = 0; i < count; ++i) {
            eng::GameObject& o = scene.CreateObject("Item");
            o.GetTransform().SetPosition({pos(rng), pos(rng)});
            o.GetTransform().SetRotation(angle(rng));
            if (i % 2)
                o.AddComponent<eng::BoxCollider2D>(glm::vec2{size(rng), size(rng)});
            else
                o.AddComponent<eng::CircleCollider2D>(size(rng) * 0.5f);
            if (i % 4 == 0) o.AddComponent<eng::SpriteRenderer>().sortingOrder = i % 7;
            objects.push_back(&o);
        }
        std::uniform_real_distribution<float> sx(0.f, 1080.f), sy(0.f, 1920.f);
        // Half the probes on an object, half anywhere.
        const eng::Camera& cam = *engine->World().MainCamera();
        for (int i = 0; i < 1024; ++i)
            probes.push_back(
                i % 2 ? glm::vec2{sx(rng), sy(rng)}
                      : cam.WorldToScreen(objects[rng() % objects.size()]->GetTransform().Position()));
        (void)engine->World().Raycast(probes[0]);  // builds the index
    }
};

void BM_RaycastAmong(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        eng::GameObject* hit = f.engine->World().Raycast(f.probes[i++ & 1023]);
        hits += hit != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAmong)->Arg(10000)->Arg(1000)->Unit(benchmark::kNanosecond);

// A frame with nothing moving, then a pick: whatever the pick does to learn what moved since the last
// frame is in its time.
void BM_FirstPickOfAFrame(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    bench::FrameTimes picks;
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.engine->Frame(1.f / 60.f);
        state.ResumeTiming();
        picks.Begin();
        benchmark::DoNotOptimize(f.engine->World().Raycast(f.probes[i++ & 1023]));
        picks.End();
    }
    picks.Report(state, "", true);
}
BENCHMARK(BM_FirstPickOfAFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One collider moving every frame: it is tested where it is, the grid stays.
void BM_PickWhileOneMoves(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    eng::GameObject* o = f.objects[0];
    bench::FrameTimes picks;
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        o->GetTransform().SetPosition(o->GetTransform().Position() + glm::vec2{0.01f, 0.f});
        f.engine->Frame(1.f / 60.f);
        state.ResumeTiming();
        picks.Begin();
        benchmark::DoNotOptimize(f.engine->World().Raycast(f.probes[i++ & 1023]));
        picks.End();
    }
    picks.Report(state, "", true);
}
BENCHMARK(BM_PickWhileOneMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A full rebuild of the grid (what many moves or any sign-in or setter cost the next pick).
void BM_PickAfterRebuild(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        f.engine->World().InvalidateColliders();
        benchmark::DoNotOptimize(f.engine->World().Raycast(f.probes[i++ & 1023]));
    }
}
BENCHMARK(BM_PickAfterRebuild)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
