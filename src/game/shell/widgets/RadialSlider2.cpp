/*
 * Turns a pointer position into an angle, and that into the arm's rotation, the ring's fill and a
 * whole-number label. Presses and drags keep a running pointer position that feeds the same angle
 * code.
 */
#include "game/shell/widgets/RadialSlider2.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <numbers>
#include <string>

namespace trove {

void RadialSlider2::OnHandleDrag() {
    OnHandleDrag(GetEngine().GetInput().LastPointerPosition());
}

void RadialSlider2::OnHandleDrag(glm::vec2 pointer) {
    eng::ui::RectTransform* arm = handle.Resolve();
    if (!arm) return;
    // SCREEN is y down; the angle is the usual one, counter-clockwise from the right.
    const glm::vec2 d = pointer - arm->ScreenPosition();
    float a = std::atan2(-d.y, d.x) * 180.f / std::numbers::pi_v<float>;
    // atan2 gives -180 to 180; shifting to 0 to 360 makes the dead quarter one plain range.
    if (a < 0.f) a += 360.f;
    if (a > 225.f && a < 315.f) return;

    arm->GetTransform().SetLocalRotation(a + 135.f);
    // Straight up, a = 90, gives 135 / -360 + 0.75 = 0.375, shown as 50. At 315 the angle counts
    // as -45 and gives 0.75.
    const float amount = ((a >= 315.f ? a - 360.f : a) + 45.f) / -360.f + 0.75f;
    if (eng::ui::Image* image = fill.Resolve()) image->SetFillAmount(amount);
    // Halves round to even.
    const long value = std::lrint(amount * 100.f / 0.75f);
    if (eng::ui::Text* text = valtxt.Resolve()) text->SetText(std::to_string(value));
}

void RadialSlider2::OnPointerDown(glm::vec2 screen) {
    pointer_ = screen;
    OnHandleDrag(pointer_);
}

void RadialSlider2::OnBeginDrag(glm::vec2 screen) {
    pointer_ = screen;
}

void RadialSlider2::OnDrag(glm::vec2 delta) {
    pointer_ += delta;
    OnHandleDrag(pointer_);
}

}  // namespace trove
