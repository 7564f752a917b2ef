#pragma once

#include "engine/Component.h"

namespace eng::ui {

// Applies to the object and everything under it: alpha multiplies down the tree; without
// interactable the controls inside ignore taps (they still block them); without blocksRaycasts
// nothing inside is hit at all, so taps go through to what is below.
class CanvasGroup final : public Component {
    TROVE_COMPONENT(CanvasGroup)

  public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the groups above from applying here.
    bool ignoreParentGroups = false;

    [[nodiscard]] float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
};

}  // namespace eng::ui
