/*
 * Tests points and finds bounds for a rectangle under any local-to-world map.
 */
#include "engine/world/BoxCollider2D.h"

#include "engine/Affine.h"

#include <cmath>

namespace eng {

void BoxCollider2D::SetSize(glm::vec2 s) {
    size = s;
}

bool BoxCollider2D::ContainsWith(const Affine& toWorld, glm::vec2 world) const {
    // A collapsed map has no inverse, so such a box holds no point.
    if (toWorld.Degenerate()) return false;
    const glm::vec2 local = toWorld.Inverse().Apply(world) - offset.Get();
    return std::fabs(local.x) <= std::fabs(size->x) * 0.5f && std::fabs(local.y) <= std::fabs(size->y) * 0.5f;
}

RectF BoxCollider2D::BoundsWith(const Affine& toWorld) const {
    const glm::vec2 c = toWorld.Apply(offset);
    const float hx = std::fabs(size->x) * 0.5f, hy = std::fabs(size->y) * 0.5f;
    // Half extents projected on the world axes: a 2x1 box turned 90 degrees has a = (0, 1), b =
    // (-1, 0), giving e = (0.5, 1).
    const glm::vec2 e{std::fabs(toWorld.a.x) * hx + std::fabs(toWorld.b.x) * hy,
                      std::fabs(toWorld.a.y) * hx + std::fabs(toWorld.b.y) * hy};
    return {c.x - e.x, c.y - e.y, 2.f * e.x, 2.f * e.y};
}

}  // namespace eng
