/*
 * Works out world places by walking up the chain of parents on every call; no world value is
 * cached, so a read costs one step per ancestor. The world setters turn their value into the
 * parent's space and hand it to the local setters, which call Moved when the bits differ. Moved
 * puts the transform on the world's list once, and the destructor takes it off.
 */
#include "engine/Transform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/world/WorldSystem.h"

#include <cmath>
#include <numbers>

namespace eng {

namespace {

glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

const Transform* ParentTransform(const Transform& t) {
    const GameObject* p = t.Owner().Parent();
    return p ? &p->GetTransform() : nullptr;
}

}  // namespace

Transform::~Transform() {
    if (movedSlot_ != kNotListed) owner_.GetEngine().World().ForgetMoved(*this);
}

void Transform::Moved() {
    // Only what has colliders on or under it is of interest, and once listed is enough.
    if (movedSlot_ != kNotListed || owner_.CollidersBelow() == 0) return;
    owner_.GetEngine().World().NoteMoved(*this);
}

glm::vec2 Transform::TransformPoint(glm::vec2 local) const {
    // Scale, then rotate, then shift: (1, 0) at scale 2, rotation 90 and position (3, 0) gives (3,
    // 2). InverseTransformPoint undoes these steps in the opposite order.
    glm::vec2 p = position_ + Rotate(local * scale_, rotation_);
    const Transform* parent = ParentTransform(*this);
    return parent ? parent->TransformPoint(p) : p;
}

glm::vec2 Transform::InverseTransformPoint(glm::vec2 world) const {
    const Transform* parent = ParentTransform(*this);
    glm::vec2 p = parent ? parent->InverseTransformPoint(world) : world;
    p = Rotate(p - position_, -rotation_);
    // An axis scaled to zero has no inverse; it gives 0 instead of an infinity or NaN.
    return {scale_.x != 0.f ? p.x / scale_.x : 0.f, scale_.y != 0.f ? p.y / scale_.y : 0.f};
}

glm::vec2 Transform::Position() const {
    const Transform* parent = ParentTransform(*this);
    // position_ is already in the parent's space, so this transform's own rotation and scale play
    // no part.
    return parent ? parent->TransformPoint(position_) : position_;
}

void Transform::SetPosition(glm::vec2 world) {
    const Transform* parent = ParentTransform(*this);
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

float Transform::Rotation() const {
    const Transform* parent = ParentTransform(*this);
    return parent ? parent->Rotation() + rotation_ : rotation_;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* parent = ParentTransform(*this);
    SetLocalRotation(parent ? worldDegrees - parent->Rotation() : worldDegrees);
}

glm::vec2 Transform::LossyScale() const {
    const Transform* parent = ParentTransform(*this);
    return parent ? parent->LossyScale() * scale_ : scale_;
}

}  // namespace eng
