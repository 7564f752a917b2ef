/*
 * Starts one endless yoyo scale tween between the object's scale at start and ToScale.
 */
#include "game/shell/widgets/ScaleTweenAnimation.h"

#include "engine/tween/Tween.h"

namespace trove {

void ScaleTweenAnimation::Start() {
    eng::tween::Scale(GetGameObject(), ToScale, kSeconds)
        .SetEase(eng::Ease::InOutQuad)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

}  // namespace trove
