/*
 * Plays the cover's exit when the component is enabled: the move and the fade start together and
 * last equally long, and the end of the fade switches the object off.
 */
#include "game/play/AreaRevealAnimation.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/world/SpriteRenderer.h"

namespace trove {

void AreaRevealAnimation::OnEnable() {
    if (played_) return;
    // Set before the cover is looked up, so enabling without a cover uses up the single play too.
    played_ = true;
    eng::SpriteRenderer* renderer = cover.Resolve();
    if (!renderer) return;
    eng::GameObject& object = renderer->GetGameObject();
    eng::tween::Move(object, object.GetTransform().Position() + drift, duration).SetEase(eng::Ease::InQuad);
    eng::tween::Fade(*renderer, 0.f, duration)
        .SetEase(eng::Ease::InQuad)
        .OnComplete([handle = eng::Handle<eng::GameObject>(&object)] {
            if (eng::GameObject* o = handle.Resolve()) o->SetActive(false);
        });
}

}  // namespace trove
