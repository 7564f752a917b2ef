#include "game/shell/widgets/DelayDisable.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Graphic.h"

namespace trove {

// The waiting is the tweens' own delay, so the hide lands on the clock exactly.
void DelayDisable::OnEnable() {
    hiding_ = false;
    animated_ = useAnimations;
    eng::GameObject& self = GetGameObject();
    eng::Handle<DelayDisable> handle(this);
    auto hide = [handle] {
        if (DelayDisable* d = handle.Resolve()) d->Hide();
    };
    if (!useAnimations) {
        timer_ = eng::tween::Delay(&self, Delay).OnComplete(hide);
        return;
    }
    restScale_ = GetTransform().LocalScale();
    shrink_ = eng::tween::Scale(self, kShrinkTo, kShrinkSeconds).SetDelay(Delay).SetEase(eng::Ease::OutQuad);
    if (auto* graphic = self.GetComponent<eng::ui::Graphic>()) {
        restAlpha_ = graphic->Alpha();
        fade_ = eng::tween::Fade(*graphic, 0.f, kFadeSeconds)
                    .SetDelay(Delay)
                    .SetEase(eng::Ease::OutQuad)
                    .OnComplete(hide);
    } else {
        // Nothing to fade: it goes when the shrink ends.
        shrink_.OnComplete(hide);
    }
}

void DelayDisable::OnDisable() {
    // Only what this component changed is put back: before the delay ends nothing was.
    const bool changed = animated_ && (hiding_ || shrink_.Elapsed() > 0.f || fade_.Elapsed() > 0.f);
    timer_.Kill();
    shrink_.Kill();
    fade_.Kill();
    hiding_ = false;
    if (!changed) return;
    GetTransform().SetLocalScale(restScale_);
    if (auto* graphic = GetGameObject().GetComponent<eng::ui::Graphic>()) graphic->SetAlpha(restAlpha_);
}

void DelayDisable::Hide() {
    hiding_ = true;
    GetGameObject().SetActive(false);
}

}  // namespace trove
