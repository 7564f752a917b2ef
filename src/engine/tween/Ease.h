#pragma once

namespace eng {

// Shapes of a tween's progress. In/Out Back overshoot (below 0 / above 1) before settling.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack };

// Maps progress t (clamped to 0..1) through the ease. Exactly 0 at 0 and 1 at 1 for every ease.
[[nodiscard]] float ApplyEase(Ease ease, float t);

}  // namespace eng
