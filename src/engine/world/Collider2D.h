#pragma once

#include "engine/Component.h"
#include "engine/gfx/RenderList.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace eng {

struct Affine;
class Collider2D;

// A field of a collider's shape, read like the value it holds; writing it tells the collider, so
// the world's index is brought up to date before the next pick.
template <typename T>
class ShapeField {
  public:
    ShapeField(Collider2D& owner, T value) : owner_(owner), value_(value) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(const T& value);
    operator const T&() const { return value_; }  // NOLINT: reads as the value
    [[nodiscard]] const T& Get() const { return value_; }
    const T* operator->() const { return &value_; }

  private:
    Collider2D& owner_;
    T value_;
};

// Base of the world's pickable shapes. Only active, enabled colliders are hit. Colliders are kept
// in a spatial index that is always up to date for a pick: the setters and the fields tell the
// world when a shape changes, and a transform that moves marks the colliders on and under it. A
// collider that moves all the time (a tweened object) can be marked `dynamic`: it stays out of the
// index and is tested where it is.
class Collider2D : public Component {
  public:
    Collider2D();
    ~Collider2D() override;

    ShapeField<glm::vec2> offset{*this, {0.f, 0.f}};  // local units, from the object's position
    ShapeField<bool> dynamic{*this, false};

    void SetOffset(glm::vec2 o);
    void SetDynamic(bool d);

    // True when the world point lies inside the shape where it is right now.
    [[nodiscard]] bool Contains(glm::vec2 world) const;
    // World box (x, y = bottom-left, y up) around the shape where it is right now.
    [[nodiscard]] RectF WorldBounds() const;
    [[nodiscard]] uint64_t CreationIndex() const { return creation_; }

    // Shape tests against a given local-to-world map (the index caches the map).
    [[nodiscard]] virtual bool ContainsWith(const Affine& toWorld, glm::vec2 world) const = 0;
    [[nodiscard]] virtual RectF BoundsWith(const Affine& toWorld) const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Tells the world the shape changed, so the index is rebuilt before the next pick.
    void Changed();

  private:
    template <typename>
    friend class ShapeField;
    friend class WorldSystem;
    friend class ColliderIndex;
    uint64_t creation_;
    bool registered_ = false;
    size_t slot_ = 0;        // place in the world's list while registered
    bool movedOut_ = false;  // moved since it was indexed: tested where it is until the next build
};

template <typename T>
ShapeField<T>& ShapeField<T>::operator=(const T& value) {
    value_ = value;
    owner_.Changed();
    return *this;
}

}  // namespace eng
