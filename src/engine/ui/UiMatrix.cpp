#include "engine/ui/UiMatrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::ui {

UiMatrix UiMatrix::Inverse() const {
    const float det = Determinant();
    if (std::abs(det) < 1e-12f) return {};
    const float inv = 1.f / det;
    UiMatrix r;
    r.a = glm::vec2{b.y, -a.y} * inv;
    r.b = glm::vec2{-b.x, a.x} * inv;
    r.t = -(r.a * t.x + r.b * t.y);
    return r;
}

UiMatrix UiMatrix::About(glm::vec2 pivot, glm::vec2 scale, float degrees) {
    float c = 1.f, s = 0.f;
    if (degrees != 0.f) {
        const float rad = degrees * std::numbers::pi_v<float> / 180.f;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    UiMatrix m;
    m.a = glm::vec2{c, s} * scale.x;
    m.b = glm::vec2{-s, c} * scale.y;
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
    return {l, t, std::max(0.f, r - l), std::max(0.f, b - t)};
}

}  // namespace eng::ui
