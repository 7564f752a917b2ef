#pragma once

// Sorting orders of what a level draws besides its authored layers and hidden objects. All sit
// above the authored art: covers hide everything of a closed area, the tutorial overlay everything.

namespace trove {

inline constexpr int kRevealSortingOrder = 70;
inline constexpr int kMagnifierSortingOrder = 80;
inline constexpr int kTutorialBgSortingOrder = 90;
inline constexpr int kTutorialMaskSortingOrder = 91;
// The tap effects of a find play over all of it, the tutorial overlay included.
inline constexpr int kTapEffectSortingOrder = 100;

// Texel density of the area covers (soft clouds, flat covers: they need little detail).
inline constexpr float kRevealTexelsPerUnit = 12.f;
// Texel density of the tutorial overlay, whose only detail is the soft edge of its hole.
inline constexpr float kTutorialBgTexelsPerUnit = 8.f;

}  // namespace trove
