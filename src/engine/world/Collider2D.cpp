/*
 * Ties a collider's life and shape changes to the world's bookkeeping, and answers direct queries
 * by handing the object's current transform to the derived shape's tests.
 */
#include "engine/world/Collider2D.h"

#include "engine/Affine.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/world/WorldSystem.h"

namespace eng {

Collider2D::Collider2D() : creation_(WorldSystem::NextCreationIndex()) {}

Collider2D::~Collider2D() {
    // Normally signed out by OnDisable; a scene freed without hooks still must not leave it behind.
    if (registered_) GetEngine().World().RemoveCollider(*this, false);
}

void Collider2D::OnEnable() {
    GetEngine().World().AddCollider(*this);
}
void Collider2D::OnDisable() {
    GetEngine().World().RemoveCollider(*this);
}

void Collider2D::Changed() {
    // An unregistered collider has nothing in the index to refresh; enabling it later registers it
    // with its current shape.
    if (registered_) GetEngine().World().CollidersChanged();
}

void Collider2D::SetOffset(glm::vec2 o) {
    // The assignment runs ShapeField::operator=, which calls Changed.
    offset = o;
}

void Collider2D::SetDynamic(bool d) {
    dynamic = d;
}

bool Collider2D::Contains(glm::vec2 world) const {
    return ContainsWith(Affine::Of(GetTransform()), world);
}

RectF Collider2D::WorldBounds() const {
    return BoundsWith(Affine::Of(GetTransform()));
}

}  // namespace eng
