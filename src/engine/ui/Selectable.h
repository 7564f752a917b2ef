#pragma once

#include "engine/Component.h"
#include "engine/gfx/Color.h"
#include "engine/ui/PointerHandler.h"

namespace eng::ui {

// Base of the controls (Button, Toggle, Slider): an interactable switch that canvas groups above
// can also turn off, and a tint the UI applies to the control's object and children while it is
// not interactable.
class Selectable : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Color disabledTint{0.75f, 0.75f, 0.75f, 0.6f};

    void SetInteractable(bool on) { interactable = on; }
    // Own flag, every CanvasGroup above, and active and enabled.
    [[nodiscard]] bool IsInteractable() const;
    // True between a press on it and its release.
    [[nodiscard]] bool IsPressed() const { return pressed_; }

  protected:
    void OnDisable() override { pressed_ = false; }
    bool pressed_ = false;
};

}  // namespace eng::ui
