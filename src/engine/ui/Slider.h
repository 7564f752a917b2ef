#pragma once

#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along the slider's rect.
// fillRect's right (top) anchor and handleRect's anchors follow the value.
class Slider final : public Selectable {
    TROVE_COMPONENT(Slider)

  public:
    enum class Direction { LeftToRight, BottomToTop };

    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;  // direct writes are clamped at the next frame
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Signal<float> onValueChanged;

    // Clamps (and rounds with wholeNumbers), updates the visuals, fires onValueChanged on change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    [[nodiscard]] float Value() const { return value; }
    [[nodiscard]] float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(glm::vec2 screen) override;
    void OnPointerUp(glm::vec2 screen) override;
    void OnBeginDrag(glm::vec2 screen) override;
    void OnDrag(glm::vec2 delta) override;
    [[nodiscard]] bool TakesDrag() const override { return true; }

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    [[nodiscard]] float Clamp(float v) const;
    void SetFromScreen(glm::vec2 screen);
    void UpdateVisuals() const;
    glm::vec2 pointer_{0.f, 0.f};
};

}  // namespace eng::ui
