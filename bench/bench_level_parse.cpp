// Reading the largest shipped level file into the level model: the text parse and the model
// build together, then each alone, and the content check. The full load (hierarchy, sprites)
// is measured where it is built.

#include "core/LevelAsset.h"
#include "core/LevelCheck.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Looks only at the directory's own entries, not subfolders. A file replaces the pick only when
// strictly bigger, so of two equal sizes the one met first stays. With no non-empty .json the path
// stays empty, the stream fails to open and the result is an empty string.
std::string LargestLevelText() {
    std::filesystem::path largest;
    std::uintmax_t size = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(TROVE_ASSETS_DIR) / "levels"))
        if (e.path().extension() == ".json" && e.file_size() > size) largest = e.path(), size = e.file_size();
    std::ifstream in(largest, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The static is filled on the first call and kept for the process, so the cases all share one
// string and the directory is scanned once.
const std::string& Text() {
    static const std::string text = LargestLevelText();
    return text;
}

void BM_LevelParseTextToModel(benchmark::State& state) {
    for (auto _ : state) {
        trove::LevelParseResult r = trove::ParseLevelText(Text());
        if (!r.ok()) state.SkipWithError(r.error().c_str());
        benchmark::DoNotOptimize(r);
    }
    // Turns the time into throughput: 100 iterations over a 2,000,000-byte text count as
    // 200,000,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_LevelParseTextToModel)->Unit(benchmark::kMillisecond);

// The parsed document is a temporary, so freeing it is timed along with building it.
void BM_LevelJsonParseOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(Text()));
}
BENCHMARK(BM_LevelJsonParseOnly)->Unit(benchmark::kMillisecond);

void BM_LevelModelFromJson(benchmark::State& state) {
    // Parsed once ahead of the loop, which leaves only the step from document to model in the
    // time.
    const nlohmann::json doc = nlohmann::json::parse(Text());
    for (auto _ : state) benchmark::DoNotOptimize(trove::ParseLevel(doc));
}
BENCHMARK(BM_LevelModelFromJson)->Unit(benchmark::kMillisecond);

void BM_LevelCheck(benchmark::State& state) {
    const trove::LevelParseResult r = trove::ParseLevelText(Text());
    for (auto _ : state) benchmark::DoNotOptimize(trove::CheckLevelAsset(r.value()));
}
BENCHMARK(BM_LevelCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
