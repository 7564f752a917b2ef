/*
 * Plays a staggered scale-in over a list of objects. Tweens are looked up by object id, so a
 * disable can pause them and a restart can kill them.
 */
#include "game/shell/widgets/AssignMultipleScaleOnStart.h"

#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace trove {

void AssignMultipleScaleOnStart::OnEnable() {
    if (OnEnableBool) AssignScales();
}

void AssignMultipleScaleOnStart::OnDisable() {
    for (const auto& handle : ObjToScale)
        if (eng::GameObject* o = handle.Resolve()) GetEngine().Tweens().Pause(o->Id());
}

void AssignMultipleScaleOnStart::AssignScales() {
    float delay = initialDelay;
    for (const auto& handle : ObjToScale) {
        eng::GameObject* o = handle.Resolve();
        if (o) {
            GetEngine().Tweens().Kill(o->Id());
            o->GetTransform().SetLocalScale(ScaleStart);
            eng::tween::Scale(*o, ScaleEnd, speed).SetDelay(delay).SetEase(SpeedType);
        }
        // Grows for an unresolved handle too, so a missing object leaves a gap in the rhythm.
        delay += DelayFactor;
    }
}

}  // namespace trove
