#pragma once

// The worst frame, not only the mean: each frame benchmark times its frames with this and reports
// the slowest by the wall clock and by the thread's own CPU time. Under a loaded machine the wall
// clock also counts the time the thread was put aside; the CPU time is the frame's own work. The
// thread's own waits (a lock, the disk) are told apart from being put aside by its context switches.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

class FrameTimes {
  public:
    void Begin() {
        switches0_ = Switches();
        wall0_ = Now(CLOCK_MONOTONIC);
        cpu0_ = Now(CLOCK_THREAD_CPUTIME_ID);
    }
    // Ends the frame; returns its wall time in seconds.
    double End() {
        const double wall = Now(CLOCK_MONOTONIC) - wall0_;
        const double cpu = Now(CLOCK_THREAD_CPUTIME_ID) - cpu0_;
        walls_.push_back(wall);
        const SwitchCount switches = Switches();
        blocked_.push_back(switches.blocked - switches0_.blocked);
        putAside_.push_back(switches.putAside - switches0_.putAside);
        cpus_.push_back(cpu);
        return wall;
    }
    [[nodiscard]] size_t Count() const { return walls_.size(); }
    // With TROVE_BENCH_PACE set, waits (untimed) until a sixtieth of a second after the frame began,
    // as the window paces its frames, so that what the game hands to its own threads has the time
    // between frames it has there; otherwise returns at once. Caches go cold between paced frames,
    // so every frame costs more than back to back.
    void Pace() const {
        static const bool paced = std::getenv("TROVE_BENCH_PACE") != nullptr;
        if (!paced) return;
        const double next = wall0_ + 1.0 / 60.0;
        timespec until{};
        until.tv_sec = static_cast<time_t>(next);
        until.tv_nsec = static_cast<long>((next - static_cast<double>(until.tv_sec)) * 1e9);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }

    // With TROVE_BENCH_SLOW_FRAMES set, lists on stderr every frame over 0.05 ms of CPU or 0.1 ms of
    // wall clock, by its index: which frame of a case was slow, not only how slow the worst was.
    void ListSlow(const char* what) const {
        if (!std::getenv("TROVE_BENCH_SLOW_FRAMES")) return;
        for (size_t i = 0; i < walls_.size(); ++i)
            if (cpus_[i] > 0.05e-3 || walls_[i] > 0.1e-3)
                std::fprintf(stderr, "%s frame %zu: %.3f ms CPU, %.3f ms wall, waited %ld, put aside %ld\n",
                             what, i, cpus_[i] * 1e3, walls_[i] * 1e3, blocked_[i], putAside_[i]);
    }

    // Counters `<prefix>worst_ms` (wall clock), `<prefix>worst_cpu_ms`, `<prefix>waited` (frames in
    // which the thread waited for something: a lock, the disk), and with a hundred frames or more
    // `<prefix>p50_cpu_ms` and `<prefix>p99_cpu_ms`; in microseconds (`_us`) when asked.
    void Report(benchmark::State& state, const std::string& prefix = "", bool micro = false) const {
        if (walls_.empty()) return;
        const double scale = micro ? 1e6 : 1e3;
        const std::string unit = micro ? "_us" : "_ms";
        state.counters[prefix + "worst" + unit] = *std::max_element(walls_.begin(), walls_.end()) * scale;
        state.counters[prefix + "worst_cpu" + unit] = *std::max_element(cpus_.begin(), cpus_.end()) * scale;
        state.counters[prefix + "waited"] = static_cast<double>(
            std::count_if(blocked_.begin(), blocked_.end(), [](long n) { return n > 0; }));
        if (cpus_.size() >= 100) {
            std::vector<double> sorted = cpus_;
            std::sort(sorted.begin(), sorted.end());
            state.counters[prefix + "p50_cpu" + unit] = sorted[sorted.size() / 2] * scale;
            state.counters[prefix + "p99_cpu" + unit] = sorted[sorted.size() * 99 / 100] * scale;
        }
    }

  private:
    // The thread's context switches: waits of its own (a lock, the disk) and the scheduler's.
    struct SwitchCount {
        long blocked = 0, putAside = 0;
    };
    static SwitchCount Switches() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return {usage.ru_nvcsw, usage.ru_nivcsw};
    }
    static double Now(clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    double wall0_ = 0.0, cpu0_ = 0.0;
    SwitchCount switches0_;
    std::vector<long> blocked_, putAside_;
    std::vector<double> walls_, cpus_;
};

}  // namespace bench
