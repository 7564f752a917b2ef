#pragma once

#include "engine/gfx/Color.h"

// The house colours every screen is drawn in: a night sky over cream and old gold.
namespace trove::palette {

using eng::Color;

inline constexpr Color kCream = Color::Hex(0xfffaf0);
inline constexpr Color kCreamDeep = Color::Hex(0xf1e5cf);
inline constexpr Color kGoldLine = Color::Hex(0xe2b85a);
inline constexpr Color kGold = Color::Hex(0xffd45c);
inline constexpr Color kGoldDeep = Color::Hex(0xef9a1c);
inline constexpr Color kNight = Color::Hex(0x3b2a78);
inline constexpr Color kNightDeep = Color::Hex(0x241a52);
inline constexpr Color kTitle = Color::Hex(0xffeab0);
inline constexpr Color kTitleOutline = Color::Hex(0x7a4300, 0.85f);
inline constexpr Color kInk = Color::Hex(0x2b1d4a);
inline constexpr Color kInkSoft = Color::Hex(0x6a5f80);  // on cream only: too faint on anything darker
inline constexpr Color kInkMid = Color::Hex(0x4a3d6b);   // quieter text that must read on lavender too
inline constexpr Color kGreen = Color::Hex(0x5cd483);
inline constexpr Color kGreenDeep = Color::Hex(0x2e9c56);

// A locked card's tint: greyed enough to read as locked, light enough for its text to stay legible.
inline constexpr Color kLockedTint = Color::Hex(0xd6d0e2);

// The contrast ratio of two opaque colours, 1 (none) to 21 (black on white), as the web's
// accessibility guidelines measure it; text wants at least 4.5.
[[nodiscard]] double ContrastRatio(Color a, Color b);
// `c` multiplied by `tint`, as an image tinted with it draws.
[[nodiscard]] constexpr Color Tinted(Color c, Color tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

}  // namespace trove::palette
