/*
 * Converts between SCREEN pixels and world units from the object's position and orthographicSize,
 * and signs the camera in and out of the world as it is enabled and disabled. Both conversions use
 * the same scale and screen centre, so one undoes the other up to rounding. A size below
 * kSmallestSize is raised on reading; the field itself keeps its value.
 */
#include "engine/world/Camera.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/world/WorldSystem.h"

#include <algorithm>

namespace eng {

namespace {
// A zero or negative size would divide by zero; the view just gets very small instead.
constexpr float kSmallestSize = 1e-4f;
}  // namespace

Camera::Camera() : creation_(WorldSystem::NextCreationIndex()) {}

Camera::~Camera() {
    if (registered_) GetEngine().World().RemoveCamera(*this);
}

void Camera::OnEnable() {
    GetEngine().World().AddCamera(*this);
}
void Camera::OnDisable() {
    GetEngine().World().RemoveCamera(*this);
}

glm::vec2 Camera::ScreenSize() const {
    const glm::ivec2 s = GetEngine().ReferenceSize();
    return {static_cast<float>(std::max(s.x, 1)), static_cast<float>(std::max(s.y, 1))};
}

float Camera::PixelsPerUnit() const {
    // The screen height spans twice the size: 1920 pixels at size 5 give 192 pixels per unit.
    return ScreenSize().y / (2.f * std::max(orthographicSize, kSmallestSize));
}

glm::vec2 Camera::HalfExtents() const {
    const glm::vec2 screen = ScreenSize();
    const float size = std::max(orthographicSize, kSmallestSize);
    // At 1080x1920 and size 5 this is (2.8125, 5).
    return {size * screen.x / screen.y, size};
}

glm::vec2 Camera::ScreenToWorld(glm::vec2 screen) const {
    const glm::vec2 half = ScreenSize() * 0.5f;
    const float ppu = PixelsPerUnit();
    const glm::vec2 at = GetTransform().Position();
    // The y term is subtracted because SCREEN y grows downward while world y grows upward.
    return {at.x + (screen.x - half.x) / ppu, at.y - (screen.y - half.y) / ppu};
}

glm::vec2 Camera::WorldToScreen(glm::vec2 world) const {
    const glm::vec2 half = ScreenSize() * 0.5f;
    const float ppu = PixelsPerUnit();
    const glm::vec2 at = GetTransform().Position();
    return {half.x + (world.x - at.x) * ppu, half.y - (world.y - at.y) * ppu};
}

RectF Camera::ViewRect() const {
    const glm::vec2 at = GetTransform().Position();
    const glm::vec2 h = HalfExtents();
    return {at.x - h.x, at.y - h.y, 2.f * h.x, 2.f * h.y};
}

}  // namespace eng
