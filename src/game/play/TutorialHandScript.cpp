/*
 * Sets a tutorial hand's picture to 1.35 when it is enabled and tweens it back to 1, and passes
 * two sound calls on to SoundsManager when there is one.
 */
#include "game/play/TutorialHandScript.h"

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/shell/SoundsManager.h"

namespace trove {

void TutorialHandScript::OnEnable() {
    if (!canScaleWithScript) return;
    eng::GameObject* target = ScaleObject.Resolve();
    if (!target) target = &GetGameObject();
    // OutBack overshoots, so the picture dips a little below 1 before settling.
    target->GetTransform().SetLocalScale(kPopScale);
    eng::tween::Scale(*target, 1.f, kPopSeconds).SetEase(eng::Ease::OutBack);
}

void TutorialHandScript::PlaySound() {
    if (SoundsManager* sound = SoundsManager::instance) sound->PlayLevelTutorialTapSound(sound->AS.Resolve());
}

void TutorialHandScript::PlayZoomInSound() {
    if (SoundsManager* sound = SoundsManager::instance) sound->PlayZoomWithHandsSound(sound->AS.Resolve());
}

}  // namespace trove
