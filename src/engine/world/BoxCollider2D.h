#pragma once

#include "engine/world/Collider2D.h"

namespace eng {

// A rectangle centred on `offset`, `size` in local units; turns and scales with the transform.
class BoxCollider2D final : public Collider2D {
    TROVE_COMPONENT(BoxCollider2D)

  public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(glm::vec2 s, glm::vec2 o = {0.f, 0.f}) {
        size = s;
        offset = o;
    }

    ShapeField<glm::vec2> size{*this, {1.f, 1.f}};
    void SetSize(glm::vec2 s);

    [[nodiscard]] bool ContainsWith(const Affine& toWorld, glm::vec2 world) const override;
    [[nodiscard]] RectF BoundsWith(const Affine& toWorld) const override;
};

}  // namespace eng
