/*
 * Holds a colour as four floats, with constexpr helpers that return new values. None of them
 * clamps, so channels may leave 0..1 until a consumer limits them.
 */
#pragma once

#include <cstdint>

namespace eng {

// Linear 0..1 RGBA.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB or 0xRRGGBBAA when `withAlpha`.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.f) {
        // Reads only the low 24 bits: 0xff8000 gives about (1, 0.5, 0). Opacity comes from
        // `alpha`.
        return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
    }
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    [[nodiscard]] static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace eng
