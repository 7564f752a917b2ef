#pragma once

#include "engine/Component.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/RenderList.h"
#include "engine/gfx/Texture.h"

#include <cstdint>

namespace eng {

// Draws a sprite in the world through the main camera. World size = sprite pixels / pixelsPerUnit
// times the object's lossy scale; the sprite's pivot sits on the object's position. Sprites draw in
// ascending sortingOrder, equal orders in creation order.
class SpriteRenderer final : public Component {
    TROVE_COMPONENT(SpriteRenderer)

  public:
    SpriteRenderer();
    explicit SpriteRenderer(Sprite s, int order = 0);
    ~SpriteRenderer() override;

    Sprite sprite;
    Color color = Color::White();
    int sortingOrder = 0;  // direct writes are seen at the next draw
    bool flipX = false;

    [[nodiscard]] Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    [[nodiscard]] float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    void SetSortingOrder(int order);

    // Size in world units (lossy scale applied, sign dropped).
    [[nodiscard]] glm::vec2 WorldSize() const;
    // World box (x, y = bottom-left corner, y up) around the drawn sprite, rotation included.
    // Empty (at the object's position) without a sprite.
    [[nodiscard]] RectF WorldBounds() const;
    // Sprite-local box (x, y = bottom-left, y up) in world units before the transform applies.
    [[nodiscard]] RectF LocalRect() const;
    // Order among sprites and colliders made so far: later ones draw and pick on top on ties.
    [[nodiscard]] uint64_t CreationIndex() const { return creation_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class WorldSystem;
    uint64_t creation_;
    bool registered_ = false;
    size_t slot_ = 0;  // place in the world's list while registered
};

}  // namespace eng
