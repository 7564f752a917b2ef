#pragma once

#include "engine/gfx/RenderList.h"

#include <glm/vec2.hpp>

namespace eng::ui {

// A 2D affine map p' = a * p.x + b * p.y + t, used to carry canvas coordinates (y up) through the
// scales and rotations of the UI tree to SCREEN pixels (y down).
struct UiMatrix {
    glm::vec2 a{1.f, 0.f};
    glm::vec2 b{0.f, 1.f};
    glm::vec2 t{0.f, 0.f};

    [[nodiscard]] glm::vec2 Apply(glm::vec2 p) const { return a * p.x + b * p.y + t; }
    [[nodiscard]] glm::vec2 ApplyVector(glm::vec2 v) const { return a * v.x + b * v.y; }
    [[nodiscard]] UiMatrix operator*(const UiMatrix& rhs) const {
        return {ApplyVector(rhs.a), ApplyVector(rhs.b), Apply(rhs.t)};
    }
    [[nodiscard]] float Determinant() const { return a.x * b.y - b.x * a.y; }
    // Identity when degenerate (a zero scale): nothing is inside such a rect anyway.
    [[nodiscard]] UiMatrix Inverse() const;

    // Canvas space of a `height`-tall canvas to SCREEN: flips y.
    [[nodiscard]] static UiMatrix CanvasToScreen(float height) {
        return {{1.f, 0.f}, {0.f, -1.f}, {0.f, height}};
    }
    // Scale then rotate (degrees, counter-clockwise) about `pivot`.
    [[nodiscard]] static UiMatrix About(glm::vec2 pivot, glm::vec2 scale, float degrees);
};

// The SCREEN box around `rect` (canvas units) once mapped through `m`.
[[nodiscard]] RectF MapBounds(const UiMatrix& m, const RectF& rect);
[[nodiscard]] RectF Intersect(const RectF& x, const RectF& y);

}  // namespace eng::ui
