/*
 * Pivots, bounds and clips rectangles for the affine maps of the UI tree.
 */
#include "engine/ui/UiMatrix.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

UiMatrix AboutPivot(glm::vec2 pivot, glm::vec2 scale, float degrees) {
    UiMatrix m = Affine::Local({0.f, 0.f}, degrees, scale);
    // Cancels what scale and rotation do to the pivot: (10, 0) scaled by 2 lands on (20, 0), so
    // the translation is (-10, 0).
    m.t = pivot - m.ApplyVector(pivot);
    return m;
}

RectF MapBounds(const UiMatrix& m, const RectF& r) {
    const glm::vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                                  m.Apply({r.x + r.w, r.y + r.h})};
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectF Intersect(const RectF& x, const RectF& y) {
    const float l = std::max(x.x, y.x), t = std::max(x.y, y.y);
    const float r = std::min(x.x + x.w, y.x + y.w), b = std::min(x.y + x.h, y.y + y.h);
    // Boxes that do not meet give a zero width or height, not a negative one.
    return {l, t, std::max(0.f, r - l), std::max(0.f, b - t)};
}

}  // namespace eng::ui
