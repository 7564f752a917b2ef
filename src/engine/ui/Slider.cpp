/*
 * Turns presses and drags into a value, and the value into anchors. A screen point becomes a
 * fraction of the track and goes through SetValue and Clamp, so onValueChanged fires on real
 * changes alone. LateUpdate clamps direct writes and refreshes the visuals without an event.
 */
#include "engine/ui/Slider.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

float Slider::Clamp(float v) const {
    // The limits may be reversed, while std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would slip through std::clamp; it and both infinities become the lower limit.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float before = value;
    SetValueWithoutNotify(v);
    if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::OnPointerDown(glm::vec2 screen) {
    if (!IsInteractable()) return;
    pressed_ = true;
    pointer_ = screen;
    SetFromScreen(screen);
}

void Slider::OnPointerUp(glm::vec2) {
    pressed_ = false;
}

void Slider::OnBeginDrag(glm::vec2 screen) {
    pointer_ = screen;
}

void Slider::OnDrag(glm::vec2 delta) {
    // Summed before the test, so pointer_ keeps following the pointer while the slider is not
    // interactable.
    pointer_ += delta;
    if (pressed_ && IsInteractable()) SetFromScreen(pointer_);
}

void Slider::SetFromScreen(glm::vec2 screen) {
    // The track is the area the handle (or the fill) moves in.
    const RectTransform* track = nullptr;
    if (const RectTransform* h = handleRect.Resolve()) track = h->ParentRect();
    if (!track)
        if (const RectTransform* f = fillRect.Resolve()) track = f->ParentRect();
    if (!track) track = GetGameObject().GetComponent<RectTransform>();
    if (!track) return;
    const RectF r = track->ScreenRect();
    // Screen y grows downward, hence the 1 - for BottomToTop: a track at y 100, 200 tall, touched
    // at 150 gives 1 - 0.25 = 0.75.
    float t = 0.f;
    if (direction == Direction::LeftToRight)
        t = r.w > 0.f ? (screen.x - r.x) / r.w : 0.f;
    else
        t = r.h > 0.f ? 1.f - (screen.y - r.y) / r.h : 0.f;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() const {
    const float t = NormalizedValue();
    const int axis = direction == Direction::LeftToRight ? 0 : 1;
    if (RectTransform* f = fillRect.Resolve()) {
        f->anchorMin[axis] = 0.f;
        f->anchorMax[axis] = t;
    }
    if (RectTransform* h = handleRect.Resolve()) h->anchorMin[axis] = h->anchorMax[axis] = t;
}

void Slider::OnEnable() {
    SetValueWithoutNotify(value);
}

void Slider::LateUpdate() {
    if (Clamp(value) != value) value = Clamp(value);
    UpdateVisuals();
}

}  // namespace eng::ui
