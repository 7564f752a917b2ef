#pragma once

// Randomness and trigonometry for the level generator, written out by hand so that the same seed
// gives the same files on every machine and library version: PCG32 for the numbers, basic IEEE
// arithmetic for sine and cosine (no std distributions, no libm calls that may round differently).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace levelgen {

inline constexpr double kPi = 3.14159265358979323846;

class Pcg32 {
  public:
    explicit Pcg32(uint64_t seed, uint64_t stream = 1) : inc_((stream << 1u) | 1u) {
        Next();
        state_ += seed;
        Next();
    }

    uint32_t Next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // [0, 1), 24 bits: exact in a double.
    double Unit() { return static_cast<double>(Next() >> 8u) * (1.0 / 16777216.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // [lo, hi); lo when the range is empty.
    int Int(int lo, int hi) {
        return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo));
    }
    bool Chance(double p) { return Unit() < p; }
    double Sign() { return (Next() & 1u) ? 1.0 : -1.0; }

    template <typename T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(Int(0, static_cast<int>(v.size())))];
    }
    template <typename T>
    void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[static_cast<size_t>(Int(0, static_cast<int>(i)))]);
    }

  private:
    uint64_t state_ = 0;
    uint64_t inc_;
};

// Rounds half away from zero with plain arithmetic.
inline long long RoundToInt(double v) {
    return v < 0 ? -static_cast<long long>(-v + 0.5) : static_cast<long long>(v + 0.5);
}

// Snaps to the 0.01 grid the files are written on, so that checks see the values as written.
inline double Q(double v) {
    return static_cast<double>(RoundToInt(v * 100.0)) / 100.0;
}

inline double Sin(double x) {
    // Reduce to [-pi, pi], then to [-pi/2, pi/2] by symmetry, then a Taylor series to x^17.
    const double twoPi = 2.0 * kPi;
    const long long k = RoundToInt(x / twoPi);
    x -= static_cast<double>(k) * twoPi;
    if (x > kPi / 2) x = kPi - x;
    if (x < -kPi / 2) x = -kPi - x;
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 8; ++n) {
        term *= -x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

inline double Cos(double x) {
    return Sin(x + kPi / 2);
}

inline double Clamp(double v, double lo, double hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace levelgen
