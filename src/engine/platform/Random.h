#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The one random source of the game; seeded from the command line for repeatable runs.
class Random {
  public:
    explicit Random(uint32_t seed = 0) : rng_(seed) {}
    void Seed(uint32_t seed) { rng_.seed(seed); }
    // [min, max) like the engine the game was written for; returns min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(rng_);
    }
    // [min, max]
    float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(rng_);
    }
    // [0, 1]
    float Value() { return Range(0.f, 1.f); }
    std::mt19937& Engine() { return rng_; }

  private:
    std::mt19937 rng_;
};

}  // namespace eng
