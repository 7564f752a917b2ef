/*
 * Tests points and finds bounds for a disc, both from the same world centre and radius.
 */
#include "engine/world/CircleCollider2D.h"

#include "engine/Affine.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float WorldRadius(const Affine& m, float radius) {
    // Scale (2, 3) turns radius 0.5 into 1.5; the fabs lets a negative radius act as its positive
    // size.
    return std::fabs(radius) * std::max(glm::length(m.a), glm::length(m.b));
}
}  // namespace

void CircleCollider2D::SetRadius(float r) {
    radius = r;
}

bool CircleCollider2D::ContainsWith(const Affine& toWorld, glm::vec2 world) const {
    const glm::vec2 d = world - toWorld.Apply(offset);
    const float r = WorldRadius(toWorld, radius);
    // Comparing squares avoids a square root; a point exactly on the edge counts as inside.
    return glm::dot(d, d) <= r * r;
}

RectF CircleCollider2D::BoundsWith(const Affine& toWorld) const {
    const glm::vec2 c = toWorld.Apply(offset);
    const float r = WorldRadius(toWorld, radius);
    return {c.x - r, c.y - r, 2.f * r, 2.f * r};
}

}  // namespace eng
