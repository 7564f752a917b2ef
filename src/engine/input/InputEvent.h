#pragma once

#include <glm/vec2.hpp>

#include <string>

namespace eng {

// Raw input as the backend sees it, in screen pixels of the reference resolution (y down).
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    int pointer = 0;  // 0 for the mouse, finger ids otherwise
    glm::vec2 position{0.f, 0.f};
};

struct WheelEvent {
    glm::vec2 position{0.f, 0.f};
    float delta = 0.f;  // positive: away from the user (zoom in)
};

struct KeyEvent {
    std::string name;  // "Escape", "Back", "Space", letters
};

}  // namespace eng
