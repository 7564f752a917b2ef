#pragma once

#include "engine/world/Collider2D.h"

namespace eng {

// A disc around `offset`, `radius` in local units. The radius scales by the larger of the lossy
// scale's axes, so the shape stays a circle.
class CircleCollider2D final : public Collider2D {
    TROVE_COMPONENT(CircleCollider2D)

  public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float r, glm::vec2 o = {0.f, 0.f}) {
        radius = r;
        offset = o;
    }

    ShapeField<float> radius{*this, 0.5f};
    void SetRadius(float r);

    [[nodiscard]] bool ContainsWith(const Affine& toWorld, glm::vec2 world) const override;
    [[nodiscard]] RectF BoundsWith(const Affine& toWorld) const override;
};

}  // namespace eng
