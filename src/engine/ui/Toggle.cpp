#include "engine/ui/Toggle.h"

namespace eng::ui {

void Toggle::SetIsOn(bool on) {
    const bool changed = on != isOn;
    isOn = on;
    ShowCheckmark();
    if (changed) onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowCheckmark();
}

void Toggle::OnPointerClick(glm::vec2) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    ShowCheckmark();
}

// Direct writes to isOn show at the end of the frame.
void Toggle::LateUpdate() {
    ShowCheckmark();
}

void Toggle::ShowCheckmark() const {
    if (GameObject* mark = checkmark.Resolve(); mark && mark->ActiveSelf() != isOn) mark->SetActive(isOn);
}

}  // namespace eng::ui
