#pragma once

#include "engine/input/InputEvent.h"

namespace eng {

class Engine;
struct RenderList;

// Sprites, colliders, the camera and the touch camera. (Skeleton: the world helper fills this in.)
class WorldSystem {
public:
    explicit WorldSystem(Engine& engine) : engine_(engine) {}
    void OnPointer(const PointerEvent& e);
    void OnWheel(const WheelEvent& e);
    // Once a frame after LateUpdate: camera gestures, inertia.
    void Step();
    // Draws the sprites of the loaded scenes through the main camera.
    void Render(RenderList& list);

private:
    Engine& engine_;
};

}  // namespace eng
