#pragma once

#include "engine/Component.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/RenderList.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace eng {

// An orthographic camera looking at the world from its object's position (its rotation is not
// used). It maps the world (y up) to the SCREEN of the reference resolution (pixels, y down). The
// first active camera is the main one (WorldSystem::MainCamera).
class Camera final : public Component {
    TROVE_COMPONENT(Camera)

  public:
    Camera();
    explicit Camera(float size) : Camera() { orthographicSize = size; }
    ~Camera() override;

    float orthographicSize = 5.f;  // half the view height, world units
    Color backgroundColor = Color::Black();

    [[nodiscard]] glm::vec2 ScreenToWorld(glm::vec2 screen) const;
    [[nodiscard]] glm::vec2 WorldToScreen(glm::vec2 world) const;
    // The world box in view (x, y = bottom-left, y up).
    [[nodiscard]] RectF ViewRect() const;
    // Screen pixels per world unit at the current size.
    [[nodiscard]] float PixelsPerUnit() const;
    // The reference screen in pixels (1080x1920 unless the engine says otherwise).
    [[nodiscard]] glm::vec2 ScreenSize() const;
    // Half extents of the view in world units: (size * aspect, size).
    [[nodiscard]] glm::vec2 HalfExtents() const;
    [[nodiscard]] uint64_t CreationIndex() const { return creation_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class WorldSystem;
    uint64_t creation_;
    bool registered_ = false;
};

}  // namespace eng
