#pragma once

#include "engine/gfx/Color.h"

#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace eng {

class Texture;

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h;
    }
    [[nodiscard]] glm::vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    friend bool operator==(const RectF&, const RectF&) = default;
};

// One textured (or, with no texture, solid) quad in screen pixels of the reference resolution,
// y down. `angle` turns it clockwise on screen around `pivot` (0..1 within dst).
struct DrawQuad {
    const Texture* texture = nullptr;
    RectF src;  // texels; empty = the whole texture
    RectF dst;
    float angle = 0.f;
    glm::vec2 pivot{0.5f, 0.5f};
    Color tint = Color::White();
    bool flipX = false;
    friend bool operator==(const DrawQuad&, const DrawQuad&) = default;
};

// Everything a frame draws, in order. Clip rectangles (scroll views) apply to the quads that follow
// until the next clip change.
struct RenderList {
    Color clear = Color::Black();
    struct Item {
        DrawQuad quad;
        bool setClip = false;  // when true this item only changes the clip
        bool clipOn = false;
        RectF clip;
        friend bool operator==(const Item&, const Item&) = default;
    };
    std::vector<Item> items;
    // Quads just outside the view that a camera move would bring in first, nearest first. Not
    // drawn: a device that prepares art before it shows gets ready for them.
    std::vector<DrawQuad> ahead;

    void Add(const DrawQuad& q) { items.push_back({q, false, false, {}}); }
    void Clip(const RectF& r) { items.push_back({{}, true, true, r}); }
    void NoClip() { items.push_back({{}, true, false, {}}); }
};

// What the backend renders with. Textures are uploaded lazily by the engine's texture cache.
class RenderDevice {
  public:
    virtual ~RenderDevice() = default;
    [[nodiscard]] virtual glm::ivec2 ReferenceSize() const = 0;
    // Returns a backend id for the pixels (never 0 on success).
    virtual uint32_t Upload(const struct Image& image) = 0;
    virtual void Release(uint32_t id) = 0;
    virtual void Submit(const RenderList& list) = 0;
};

}  // namespace eng
