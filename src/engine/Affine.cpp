/*
 * Builds the local-to-parent matrix of a transform, chains it up through the parents to world
 * space, and inverts such maps. Degenerate and Inverse share one determinant threshold, so they
 * agree on which maps cannot be undone.
 */
#include "engine/Affine.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <cmath>
#include <numbers>

namespace eng {

Affine Affine::Local(glm::vec2 position, float degrees, glm::vec2 scale) {
    float c = 1.f, s = 0.f;
    if (degrees != 0.f) {
        const float r = degrees * std::numbers::pi_v<float> / 180.f;
        c = std::cos(r);
        s = std::sin(r);
    }
    // Scale acts first, then rotation, then the move: 90 degrees with scale (2, 1) gives a = (0,
    // 2), b = (-1, 0), up to rounding.
    return {glm::vec2{c, s} * scale.x, glm::vec2{-s, c} * scale.y, position};
}

Affine Affine::Of(const Transform& transform) {
    Affine m = Local(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    // Each parent multiplies from the left, so the child's map is applied first.
    for (const GameObject* p = transform.Owner().Parent(); p; p = p->Parent()) {
        const Transform& t = p->GetTransform();
        m = Local(t.LocalPosition(), t.LocalRotation(), t.LocalScale()) * m;
    }
    return m;
}

bool Affine::Degenerate() const {
    // Negated so that a NaN determinant counts as degenerate too.
    return !(std::fabs(Determinant()) > 1e-12f);
}

Affine Affine::Inverse() const {
    const float det = Determinant();
    if (!(std::fabs(det) > 1e-12f)) return {};
    const float k = 1.f / det;
    Affine inv{{b.y * k, -a.y * k}, {-b.x * k, a.x * k}, {0.f, 0.f}};
    // Solving p' = M p + t for p gives an offset of -M⁻¹t; inv's axes must be set by now.
    inv.t = -inv.ApplyVector(t);
    return inv;
}

}  // namespace eng
