#pragma once

#include "engine/input/InputEvent.h"

namespace eng {

class Engine;
struct RenderList;

// Screen-space UI over the reference resolution. (Skeleton: the UI helper fills this in.)
class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    // Returns true when the UI takes this touch (for a Down) or handled it.
    bool OnPointer(const PointerEvent& e);
    bool OnWheel(const WheelEvent& e);
    // Lays out and draws every canvas of the loaded scenes, in sorting order, over the world.
    void Render(RenderList& list);

private:
    Engine& engine_;
};

}  // namespace eng
