// Analytics in the running game: what logging one event costs the frame (the services' files are
// written on their own threads; target ≤ 5 µs), and how long 10,000 events through each of the
// three services take to reach their files (target < 1 s).

#include "BenchGame.h"
#include "app/Runtime.h"
#include "engine/Log.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex_AppsFlyer.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The game past its first seconds, with Firebase ready and the attribution service started, as the
// start-up leaves them.
std::unique_ptr<app::Runtime> StartedGame(const char* name) {
    auto rt = bench::FreshGame(std::string(name) + "-" + std::to_string(getpid()));
    if (!rt) return nullptr;
    trove::FirebaseManager::_FirebaseOkToUse = true;
    trove::Karvex_AppsFlyer::Instance().initAppsFlyer(true);
    return rt;
}

// The slowest calls, not only the mean: a frame pays for its worst call.
void Percentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
    state.counters["p99_us"] = at(0.99);
    state.counters["p99.99_us"] = at(0.9999);
    state.counters["worst_us"] = us.back();
}

// Times `call` once an iteration with the slowest calls as counters. The writers' queues hold
// 16,384 events; they are emptied untimed every 4,096 calls so that no event is measured as a cheap drop.
template <typename Call>
void TimeEachCall(benchmark::State& state, const char* folder, Call call) {
    auto rt = StartedGame(folder);
    if (!rt) {
        state.SkipWithError("no game");
        return;
    }
    std::vector<double> us;
    us.reserve(1 << 20);
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        call();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (++n % 4096 == 0) {
            state.PauseTiming();
            rt->FlushAnalytics();
            state.ResumeTiming();
        }
    }
    Percentiles(state, us);
    rt.reset();
    trove::FirebaseManager::_FirebaseOkToUse = false;
}

// One level event: to Firebase and, mirrored, two ByteBrew events; the heaviest single call.
void BM_LogLevelEventOnTheMainThread(benchmark::State& state) {
    TimeEachCall(state, "trove-bench-analytics-frame", [] {
        trove::FirebaseManager::logLevelProgression(trove::FirebaseManager::LevelStatus::LevelStart,
                                                    trove::FirebaseManager::LevelType::Classic, 3,
                                                    trove::FirebaseManager::LevelFailReason::NotApplicable);
    });
}
BENCHMARK(BM_LogLevelEventOnTheMainThread)->Unit(benchmark::kMicrosecond);

// One plain event: to Firebase and to the ByteBrew mirror.
void BM_LogPlainEventOnTheMainThread(benchmark::State& state) {
    TimeEachCall(state, "trove-bench-analytics-plain", [] { trove::FirebaseManager::logEvent("LVL3_S"); });
}
BENCHMARK(BM_LogPlainEventOnTheMainThread)->Unit(benchmark::kMicrosecond);

// 10,000 events to each service, timed until the last is in its file.
void BM_TenThousandEventsReachTheirFiles(benchmark::State& state) {
    auto rt = StartedGame("trove-bench-analytics-files");
    if (!rt) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            trove::FirebaseManager::logEventWithIntValueParameter("Bench", "i", i);  // Firebase and ByteBrew
            trove::Karvex_AppsFlyer::logEvent("Bench");
        }
        rt->FlushAnalytics();
    }
    rt.reset();
    trove::FirebaseManager::_FirebaseOkToUse = false;
}
BENCHMARK(BM_TenThousandEventsReachTheirFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
