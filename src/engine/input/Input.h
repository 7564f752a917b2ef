#pragma once

#include "engine/Signal.h"
#include "engine/input/InputEvent.h"

#include <map>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class UiSystem;
class WorldSystem;

// Queues what the backend reports and hands it out once a frame: the UI sees a touch first; a touch
// the UI takes stays with the UI until it ends, any other goes to the world (the touch camera).
class Input {
  public:
    Input(UiSystem& ui, WorldSystem& world) : ui_(ui), world_(world) {}

    void Push(const PointerEvent& e) { queue_.emplace_back(e); }
    void Push(const WheelEvent& e) { queue_.emplace_back(e); }
    void Push(const KeyEvent& e) { queue_.emplace_back(e); }

    // Delivers the queued events; called by the engine at the start of a frame.
    void Dispatch();
    using Event = std::variant<PointerEvent, WheelEvent, KeyEvent>;
    // Hands out the queued events without delivering them (a system overlay takes them).
    [[nodiscard]] std::vector<Event> TakeQueued() { return std::exchange(queue_, {}); }
    // Drops every touch in progress (focus lost, scene change).
    void CancelAll();

    [[nodiscard]] bool AnyPointerDown() const { return !owners_.empty(); }
    // Events pushed since the last Dispatch.
    [[nodiscard]] bool HasQueued() const { return !queue_.empty(); }
    [[nodiscard]] glm::vec2 LastPointerPosition() const { return last_; }

    Signal<const KeyEvent&> keyPressed;

  private:
    enum class Owner { Ui, World };
    UiSystem& ui_;
    WorldSystem& world_;
    std::vector<std::variant<PointerEvent, WheelEvent, KeyEvent>> queue_;
    std::map<int, Owner> owners_;
    glm::vec2 last_{0.f, 0.f};
};

}  // namespace eng
