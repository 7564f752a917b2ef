#pragma once

// The worst frame, not only the mean: each frame benchmark times its frames with this and reports
// the slowest by the wall clock and by the thread's own CPU time. Under a loaded machine the wall
// clock also counts the time the thread was put aside; the CPU time is the frame's own work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

class FrameTimes {
  public:
    void Begin() {
        wall0_ = Now(CLOCK_MONOTONIC);
        cpu0_ = Now(CLOCK_THREAD_CPUTIME_ID);
    }
    // Ends the frame; returns its wall time in seconds.
    double End() {
        const double wall = Now(CLOCK_MONOTONIC) - wall0_;
        const double cpu = Now(CLOCK_THREAD_CPUTIME_ID) - cpu0_;
        walls_.push_back(wall);
        cpus_.push_back(cpu);
        return wall;
    }
    [[nodiscard]] size_t Count() const { return walls_.size(); }

    // Counters `<prefix>worst_ms` (wall clock), `<prefix>worst_cpu_ms`, and with a hundred frames or
    // more `<prefix>p50_cpu_ms` and `<prefix>p99_cpu_ms`; in microseconds (`_us`) when asked.
    void Report(benchmark::State& state, const std::string& prefix = "", bool micro = false) const {
        if (walls_.empty()) return;
        const double scale = micro ? 1e6 : 1e3;
        const std::string unit = micro ? "_us" : "_ms";
        state.counters[prefix + "worst" + unit] = *std::max_element(walls_.begin(), walls_.end()) * scale;
        state.counters[prefix + "worst_cpu" + unit] = *std::max_element(cpus_.begin(), cpus_.end()) * scale;
        if (cpus_.size() >= 100) {
            std::vector<double> sorted = cpus_;
            std::sort(sorted.begin(), sorted.end());
            state.counters[prefix + "p50_cpu" + unit] = sorted[sorted.size() / 2] * scale;
            state.counters[prefix + "p99_cpu" + unit] = sorted[sorted.size() * 99 / 100] * scale;
        }
    }

  private:
    static double Now(clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    double wall0_ = 0.0, cpu0_ = 0.0;
    std::vector<double> walls_, cpus_;
};

}  // namespace bench
