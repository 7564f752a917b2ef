/*
 * Turns pointer events into a held state and a click, both only while interactable. Release and
 * disable clear the held state without that test, so a button switched off mid-press still returns
 * to full size.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(glm::vec2) {
    if (IsInteractable()) SetHeld(true);
}

void Button::OnPointerUp(glm::vec2) {
    SetHeld(false);
}

void Button::OnPointerClick(glm::vec2) {
    Click();
}

void Button::OnDisable() {
    SetHeld(false);
}

void Button::SetHeld(bool held) {
    pressed_ = held;
    if (auto* rt = GetGameObject().GetComponent<RectTransform>())
        rt->SetFeedbackScale(held ? pressedScale : 1.f);
}

}  // namespace eng::ui
