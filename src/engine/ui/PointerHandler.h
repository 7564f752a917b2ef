#pragma once

#include <glm/vec2.hpp>

namespace eng::ui {

// Raw pointer events for a UI component (mix it into a Component). The UI hit-tests a Down, then
// walks up from the hit object: the nearest handler that TakesPress gets Down/Up/Click, the
// nearest that TakesDrag gets the drag once the pointer has moved more than the drag threshold
// (at once when it is the pressed handler itself). Positions are SCREEN pixels.
//   OnPointerDown  a press started over the handler's object or a child
//   OnPointerUp    the press ended (or was taken over by a drag)
//   OnPointerClick released over the same handler without dragging
//   OnBeginDrag / OnDrag(delta since the last call) / OnEndDrag
//   OnScroll       mouse wheel over it (positive: away from the user); true when used
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerDown(glm::vec2 /*screen*/) {}
    virtual void OnPointerUp(glm::vec2 /*screen*/) {}
    virtual void OnPointerClick(glm::vec2 /*screen*/) {}
    virtual void OnBeginDrag(glm::vec2 /*screen*/) {}
    virtual void OnDrag(glm::vec2 /*delta*/) {}
    virtual void OnEndDrag(glm::vec2 /*screen*/) {}
    virtual bool OnScroll(float /*delta*/) { return false; }

    [[nodiscard]] virtual bool TakesPress() const { return true; }
    [[nodiscard]] virtual bool TakesDrag() const { return false; }
};

}  // namespace eng::ui
