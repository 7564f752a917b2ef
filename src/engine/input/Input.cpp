/*
 * Hands queued events out in arrival order. The taker of a press is recorded in owners_, which
 * routes that pointer's later moves and its release; a wheel event is offered to the UI afresh
 * each time, and keys skip both systems.
 */
#include "engine/input/Input.h"

#include "engine/ui/UiSystem.h"
#include "engine/world/WorldSystem.h"

namespace eng {

void Input::Dispatch() {
    // Taken out before the loop, so an event pushed by a handler waits for the next Dispatch
    // instead of growing the vector being walked.
    auto events = std::move(queue_);
    queue_.clear();
    for (const auto& ev : events) {
        if (const auto* p = std::get_if<PointerEvent>(&ev)) {
            last_ = p->position;
            if (p->type == PointerEvent::Type::Down) {
                const Owner owner = ui_.OnPointer(*p) ? Owner::Ui : Owner::World;
                owners_[p->pointer] = owner;
                if (owner == Owner::World) world_.OnPointer(*p);
                continue;
            }
            auto it = owners_.find(p->pointer);
            if (it == owners_.end()) continue;  // a move or release with no press: nothing owns it
            if (it->second == Owner::Ui)
                ui_.OnPointer(*p);
            else
                world_.OnPointer(*p);
            if (p->type == PointerEvent::Type::Up) owners_.erase(it);
        } else if (const auto* w = std::get_if<WheelEvent>(&ev)) {
            if (!ui_.OnWheel(*w)) world_.OnWheel(*w);
        } else if (const auto* k = std::get_if<KeyEvent>(&ev)) {
            keyPressed.Invoke(*k);
        }
    }
}

void Input::CancelAll() {
    // Both forget their touches without a click, a tap or a pick.
    ui_.CancelPointers();
    world_.CancelPointers();
    owners_.clear();
}

}  // namespace eng
