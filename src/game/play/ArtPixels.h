/*
 * Does the per-texel arithmetic that the drawing routines share, and places turned items on the
 * pixel grid. A float coverage usually goes through CoverageByte to a byte, through PremulOf to a
 * premultiplied pixel, and then into Over for one texel or BlendRun for a row of them. Red sits in
 * the low byte and alpha in the high one. No channel of a source pixel may exceed its alpha,
 * because the blends add channels with nothing to stop a carry into the next one. Nothing here
 * keeps state between calls.
 */
#pragma once

// Pixel helpers shared by the level art rasterizer's files: premultiplied blending, coverage, an
// item's frame in art pixels. Internal to the rasterizer.

#include "game/play/ArtRaster.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trove::art::pixels {

constexpr uint32_t kRB = 0x00ff00ffu;

// x / 255, rounded, for x up to 2 * 255 * 255.
inline uint32_t Div255(uint32_t x) {
    // Adding 128 rounds, and adding x >> 8 corrects for dividing by 256 instead of 255: 65025
    // becomes 65153, then 65407 >> 8 = 255.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline Pixel Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// The colour at `coverage` (0..255), premultiplied.
inline Pixel PremulOf(LevelColor c, uint32_t coverage) {
    // Alpha is scaled first and the channels are multiplied by the result, so none can come out
    // above it. Alpha 128 at coverage 128 gives 64, and a channel of 255 then also gives 64.
    const uint32_t a = Div255(uint32_t{c.a} * coverage);
    return Pack(Div255(c.r * a), Div255(c.g * a), Div255(c.b * a), a);
}

// Source over destination, both premultiplied; two channels per multiply.
inline Pixel Over(Pixel d, Pixel s) {
    const uint32_t sa = s >> 24;
    if (sa == 255) return s;
    if (sa == 0) return d;
    const uint32_t inv = 255 - sa;
    // Each channel has a 16-bit lane; 255 * 254 + 128 still fits, so red cannot spill into blue.
    uint32_t rb = (d & kRB) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRB)) >> 8) & kRB;
    uint32_t ag = ((d >> 8) & kRB) * inv + 0x00800080u;
    // Alpha and green are already in the high byte of their lanes, where the pixel wants them, so
    // they are masked and not shifted down.
    ag = (ag + ((ag >> 8) & kRB)) & ~kRB;
    // The plain sum cannot carry: a source channel is at most sa, and the scaled destination is at
    // most 255 - sa.
    return s + rb + ag;
}

inline uint32_t CoverageByte(float c) {
    // Written as a negated test so that NaN also counts as no coverage.
    if (!(c > 0.f)) return 0;
    if (c >= 1.f) return 255;
    return static_cast<uint32_t>(c * 255.f + 0.5f);
}

inline LevelColor Lerp(LevelColor a, LevelColor b, float t) {
    auto mix = [t](uint8_t x, uint8_t y) {
        // The 0.5 makes the cast round to nearest. t has to lie in 0..1, or the value may not fit
        // a byte; callers clamp it.
        return static_cast<uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - x) * t + 0.5f);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

inline float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
inline int FloorI(float v) {
    return static_cast<int>(std::floor(v));
}
inline int CeilI(float v) {
    return static_cast<int>(std::ceil(v));
}

inline void BlendRun(Pixel* d, int n, Pixel s) {
    // An opaque source replaces the texels outright. n must not be negative, as this branch hands
    // d + n to std::fill unchecked.
    if ((s >> 24) == 255) {
        std::fill(d, d + n, s);
        return;
    }
    if (s == 0) return;
    int i = 0;
#if defined(__SSE2__)
    // Four texels at a time: d * (255 - a) / 255 + s, rounded as Over rounds.
    const __m128i zero = _mm_setzero_si128();
    const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - (s >> 24)));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i src = _mm_set1_epi32(static_cast<int>(s));
    for (; i + 4 <= n; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(d + i);
        const __m128i v = _mm_loadu_si128(at);
        // Widened to 16 bits, 255 * 254 + 128 fits an unsigned lane, so the low half of the
        // product is the whole of it.
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), inv), half);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), inv), half);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(at, _mm_add_epi8(_mm_packus_epi16(lo, hi), src));
    }
#endif
    // Takes the up to three texels left after the groups of four, or the whole run without SSE2.
    for (; i < n; ++i) d[i] = Over(d[i], s);
}

// The 2x2 texels at p (and p + stride below) mixed by weights out of 256.
inline Pixel Bilinear(const Pixel* p, size_t stride, uint32_t wx, uint32_t wy) {
    // The other weights are derived from w11 so that the four add up to exactly 256 despite its
    // rounding: wx = 64 and wy = 128 give 32, 32, 96 and 96. A flat area thus keeps its colour.
    const uint32_t w11 = (wx * wy + 128) >> 8, w10 = wx - w11, w01 = wy - w11, w00 = 256 - wx - wy + w11;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero);
    const auto w = [](uint32_t v) { return static_cast<short>(v); };
    const __m128i wt = _mm_set_epi16(w(w10), w(w10), w(w10), w(w10), w(w00), w(w00), w(w00), w(w00));
    const __m128i wb = _mm_set_epi16(w(w11), w(w11), w(w11), w(w11), w(w01), w(w01), w(w01), w(w01));
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, wt), _mm_mullo_epi16(bottom, wb));
    // The low half holds the left column and the high half the right one; shifting by 8 bytes and
    // adding folds them into one texel.
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
    return static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
    const Pixel a = p[0], b = p[1], c = p[stride], e = p[stride + 1];
    const uint32_t rb = ((a & kRB) * w00 + (b & kRB) * w10 + (c & kRB) * w01 + (e & kRB) * w11) >> 8;
    const uint32_t ag =
        ((a >> 8) & kRB) * w00 + ((b >> 8) & kRB) * w10 + ((c >> 8) & kRB) * w01 + ((e >> 8) & kRB) * w11;
    return (rb & kRB) | (ag & ~kRB);
#endif
}

// An item's place in art pixels: local (y down) to pixels is p = centre + M l, M a turn.
struct Frame {
    glm::vec2 centre;
    float cs = 1.f, sn = 0.f;

    [[nodiscard]] glm::vec2 ToPixels(glm::vec2 l) const {
        // M is a pure turn, so its transpose undoes it, and the drawing code uses that to get from
        // pixels back to local. At 90 degrees local (1, 0) goes to (0, -1), which is up on screen.
        return centre + glm::vec2{cs * l.x + sn * l.y, -sn * l.x + cs * l.y};
    }
};

inline Frame FrameOf(const ArtSpace& s, glm::vec2 worldCentre, float degrees) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.f;
    return {s.ToPixels(worldCentre), std::cos(rad), std::sin(rad)};
}

inline glm::vec2 TurnedHalf(const Frame& f, glm::vec2 half) {
    // Half the size of the upright box around the turned one: (10, 2) at 90 degrees becomes (2,
    // 10).
    const float c = std::fabs(f.cs), s = std::fabs(f.sn);
    return {c * half.x + s * half.y, s * half.x + c * half.y};
}

inline PixelRect Around(glm::vec2 c, glm::vec2 ext) {
    // Rounds outwards, so partly covered texels are included; the right and bottom edges are
    // exclusive.
    return {FloorI(c.x - ext.x), FloorI(c.y - ext.y), CeilI(c.x + ext.x), CeilI(c.y + ext.y)};
}

// Narrows [from, to] to the x where value0 + slope * (x - x0) lies in [lo, hi].
inline void KeepWhere(float value0, float slope, float lo, float hi, float x0, float& from, float& to) {
    // With almost no slope the value is the same all along the row, so one test settles it and the
    // division is avoided.
    if (std::fabs(slope) < 1e-8f) {
        if (value0 < lo || value0 > hi) to = from - 1.f;
        return;
    }
    float a = (lo - value0) / slope, b = (hi - value0) / slope;
    // A falling value meets hi before lo. With value0 = 2, slope = -1, x0 = 0 and limits 0..5 the
    // ends come out as 2 and -3, and are swapped to [-3, 2].
    if (a > b) std::swap(a, b);
    from = std::max(from, x0 + a);
    to = std::min(to, x0 + b);
}

void DrawGlyph(Tile& t, const ArtSpace& s, const ArtItemAsset& item, const GlyphMips& g);

}  // namespace trove::art::pixels
