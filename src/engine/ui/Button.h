#pragma once

#include "engine/Signal.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

// A tappable control: onClick fires when a press on it is released over it without dragging.
// While held it shrinks to `pressedScale` about its pivot.
class Button final : public Selectable {
    TROVE_COMPONENT(Button)

  public:
    Signal<> onClick;
    float pressedScale = 0.95f;

    // A press from code: fires onClick when interactable.
    void Click();

    void OnPointerDown(glm::vec2 screen) override;
    void OnPointerUp(glm::vec2 screen) override;
    void OnPointerClick(glm::vec2 screen) override;

  protected:
    void OnDisable() override;

  private:
    void SetHeld(bool held);
};

}  // namespace eng::ui
