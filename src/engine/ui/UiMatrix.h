#pragma once

#include "engine/Affine.h"
#include "engine/gfx/RenderList.h"

#include <glm/vec2.hpp>

namespace eng::ui {

// Canvas coordinates (y up) are carried through the scales and rotations of the UI tree to SCREEN
// pixels (y down) with the engine's affine map.
using UiMatrix = Affine;

// Canvas space of a `height`-tall canvas to SCREEN: flips y.
[[nodiscard]] inline UiMatrix CanvasToScreen(float height) {
    return {{1.f, 0.f}, {0.f, -1.f}, {0.f, height}};
}
// Scale then rotate (degrees, counter-clockwise) about `pivot`.
[[nodiscard]] UiMatrix AboutPivot(glm::vec2 pivot, glm::vec2 scale, float degrees);

// The SCREEN box around `rect` (canvas units) once mapped through `m`.
[[nodiscard]] RectF MapBounds(const UiMatrix& m, const RectF& rect);
[[nodiscard]] RectF Intersect(const RectF& x, const RectF& y);

}  // namespace eng::ui
