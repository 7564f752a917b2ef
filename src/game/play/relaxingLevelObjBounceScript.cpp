/*
 * Plays a staggered up-and-down bounce over a list of objects when enabled, with the level
 * screen's panel and home button hidden meanwhile. OnEnable queues the tweens; closeMe later
 * starts the coroutine that restores those two and switches this object off.
 */
#include "game/play/relaxingLevelObjBounceScript.h"

#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "game/play/UIManagerTrove.h"

namespace trove {

namespace {
constexpr float kCloseMargin = 0.5f;
constexpr int kYoyoCycles = 2;  // up and back

void SetActive(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}
}  // namespace

void relaxingLevelObjBounceScript::OnEnable() {
    if (UIManagerTrove* ui = UIManagerTrove::instance) {
        // Handles that are already set are kept; only unset ones are taken from the UI manager.
        if (!backGroundPanel)
            if (const eng::ui::Animator* list = ui->SvAnim.Resolve())
                backGroundPanel = &list->GetGameObject();
        if (!HomeBtn) HomeBtn = ui->HomeBtnInGP;
    }
    SetActive(backGroundPanel, false);
    SetActive(HomeBtn, false);
    tempDelay = delayInBetween;
    // With the default 0.2 s gap the objects start at 0.2, 0.4 and 0.6 s; a handle that no longer
    // resolves uses up no slot.
    for (const eng::Handle<eng::GameObject>& handle : objects) {
        eng::GameObject* object = handle.Resolve();
        if (!object) continue;
        eng::TweenRef bounce;
        // UI objects are moved by their anchored position, others by their transform position.
        if (auto* rect = object->GetComponent<eng::ui::RectTransform>()) {
            bounce = eng::tween::AnchoredMove(*rect, rect->anchoredPosition + glm::vec2{0.f, kBounceHeight},
                                              durationOfEach);
        } else {
            const glm::vec2 at = object->GetTransform().Position();
            bounce = eng::tween::Move(*object, at + glm::vec2{0.f, kBounceHeight}, durationOfEach);
        }
        bounce.SetLoops(kYoyoCycles, eng::LoopType::Yoyo).SetDelay(tempDelay).SetEase(animationEase);
        tempDelay += delayInBetween;
    }
}

void relaxingLevelObjBounceScript::closeMe(float delay) {
    StartCoroutine(CloseAfter(delay + kCloseMargin));
}

eng::Routine relaxingLevelObjBounceScript::CloseAfter(float seconds) {
    co_await eng::Wait(seconds);
    SetActive(backGroundPanel, true);
    SetActive(HomeBtn, true);
    GetGameObject().SetActive(false);
}

}  // namespace trove
