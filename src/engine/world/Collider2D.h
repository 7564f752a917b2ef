#pragma once

#include "engine/Component.h"
#include "engine/gfx/RenderList.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace eng {

struct Affine;

// Base of the world's pickable shapes. Only active, enabled colliders are hit. Colliders are kept
// in a spatial index: changes made through the setters are seen at once; moves of the transform
// and direct writes to the fields are seen from the next frame. A collider that moves all the time
// (a tweened object) can be marked `dynamic`: it stays out of the index and is tested where it is.
class Collider2D : public Component {
  public:
    Collider2D();
    ~Collider2D() override;

    glm::vec2 offset{0.f, 0.f};  // local units, from the object's position
    bool dynamic = false;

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
    // A few numbers naming the shape, to notice direct writes to the fields.
    struct ShapeKey {
        float v[5] = {0, 0, 0, 0, 0};
        friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
    };
    [[nodiscard]] virtual ShapeKey Key() const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Tells the world the shape changed, so the index is rebuilt before the next pick.
    void Changed();

  private:
    friend class WorldSystem;
    friend class ColliderIndex;
    uint64_t creation_;
    bool registered_ = false;
    size_t slot_ = 0;        // place in the world's list while registered
    bool movedOut_ = false;  // moved since it was indexed: tested where it is until the next build
};

}  // namespace eng
