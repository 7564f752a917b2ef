// Start-up cost of the synthesised sounds (targets: every effect together under 50 ms; each music
// loop under 50 ms, since they are made one per load step).

#include "game/shell/GameSounds.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AllSoundEffects(benchmark::State& state) {
    for (auto _ : state)
        for (const trove::SoundRecipe& r : trove::SoundEffectRecipes()) benchmark::DoNotOptimize(r.make());
}
BENCHMARK(BM_AllSoundEffects)->Unit(benchmark::kMillisecond);

void BM_MusicLoop(benchmark::State& state) {
    const trove::SoundRecipe& recipe = trove::MusicRecipes()[static_cast<size_t>(state.range(0))];
    state.SetLabel(std::string(recipe.name));
    for (auto _ : state) benchmark::DoNotOptimize(recipe.make());
}
BENCHMARK(BM_MusicLoop)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
