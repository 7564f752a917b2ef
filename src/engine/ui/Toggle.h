#pragma once

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

// An on/off switch flipped by a tap. The checkmark object is active exactly while isOn.
class Toggle final : public Selectable {
    TROVE_COMPONENT(Toggle)

  public:
    bool isOn = false;
    Signal<bool> onValueChanged;
    Handle<GameObject> checkmark;

    // Fires onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(glm::vec2 screen) override;

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    void ShowCheckmark() const;
};

}  // namespace eng::ui
