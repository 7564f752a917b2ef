// Writing many settings at once: 10,000 SetInt then one Save() on a fresh store (target: 50 ms).

#include "engine/prefs/SqliteSettingsStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

void BM_SetIntThenSave(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    // Keys are built up front so that string formatting stays out of the measured writes.
    for (int i = 0; i < count; ++i) keys.push_back("Level_Progress_" + std::to_string(i));

    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the real folder name.
    std::string folder = (std::filesystem::temp_directory_path() / "trove-bench-prefs-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a temp folder");
        return;
    }
    const std::string path = folder + "/prefs.db";
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        // SQLite keeps its log and shared-memory index beside the database; all three go, so each
        // round starts empty. The error code keeps files that don't exist yet from throwing.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
        std::string error;
        auto store = eng::SqliteSettingsStore::Open(path, &error);
        if (!store) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();

        for (int i = 0; i < count; ++i) store->SetInt(keys[static_cast<size_t>(i)], i);
        store->Save();

        state.PauseTiming();
        // Closed while the clock is stopped, and before the next round deletes the files under it.
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SetIntThenSave)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
