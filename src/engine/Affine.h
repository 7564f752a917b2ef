#pragma once

#include <glm/vec2.hpp>

namespace eng {

class Transform;

// A 2D affine map: p' = x * a + y * b + t. Composes the transform chain exactly, skew from a
// non-uniformly scaled, rotated parent included; the UI carries its rects through it too.
struct Affine {
    glm::vec2 a{1.f, 0.f};
    glm::vec2 b{0.f, 1.f};
    glm::vec2 t{0.f, 0.f};

    [[nodiscard]] glm::vec2 Apply(glm::vec2 p) const { return a * p.x + b * p.y + t; }
    [[nodiscard]] glm::vec2 ApplyVector(glm::vec2 v) const { return a * v.x + b * v.y; }
    [[nodiscard]] Affine operator*(const Affine& rhs) const {
        return {ApplyVector(rhs.a), ApplyVector(rhs.b), Apply(rhs.t)};
    }
    [[nodiscard]] float Determinant() const { return a.x * b.y - b.x * a.y; }
    // Identity when the map is degenerate (a zero scale): nothing can be inside it then anyway.
    [[nodiscard]] Affine Inverse() const;
    [[nodiscard]] bool Degenerate() const;
    friend bool operator==(const Affine&, const Affine&) = default;

    // Local-to-world of a transform, parents included.
    [[nodiscard]] static Affine Of(const Transform& transform);
    // Local-to-parent of one transform.
    [[nodiscard]] static Affine Local(glm::vec2 position, float degrees, glm::vec2 scale);
};

}  // namespace eng
