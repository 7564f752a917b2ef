/*
 * Reads the object's authored height and alpha once in Start, then each Update writes offsets from
 * them, driven by one sine of real time.
 */
#include "game/scenes/IdleMotion.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace trove {

void IdleMotion::Start() {
    if (auto* rect = GetGameObject().GetComponent<eng::ui::RectTransform>())
        baseY_ = rect->anchoredPosition.y;
    if (auto* graphic = GetGameObject().GetComponent<eng::ui::Graphic>()) baseAlpha_ = graphic->Alpha();
}

void IdleMotion::Update() {
    // Zero would divide by zero below; a negative period also leaves the pose untouched.
    if (period <= 0.f) return;
    const double turns = GetEngine().GetTime().RealTime() / period + phase;
    const float s = static_cast<float>(std::sin(turns * 2.0 * std::numbers::pi));
    if (auto* rect = GetGameObject().GetComponent<eng::ui::RectTransform>())
        rect->anchoredPosition.y = baseY_ + bob * s;
    if (sway != 0.f) GetTransform().SetLocalRotation(sway * s);
    // With breathe 0.4, s = -1 gives a factor of 0.6 and s = 1 gives 1.
    if (breathe != 0.f)
        if (auto* graphic = GetGameObject().GetComponent<eng::ui::Graphic>())
            graphic->SetAlpha(baseAlpha_ * (1.f - breathe * 0.5f * (1.f - s)));
}

}  // namespace trove
