/*
 * Plays up to three independent tweens on one object, for position, rotation and scale.
 * PlayAnimation either resumes the tweens it still holds or builds a new set from the enabled
 * flags, and Launch gives each one its easing and loops and stores it. Stopping only pauses, so a
 * disable followed by an enable with playOnEnable continues the animation where it was.
 */
#include "game/shell/widgets/TweenAnimationSystem.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include <algorithm>
#include <memory>

namespace trove {

void TweenAnimationSystem::OnEnable() {
    if (playOnEnable) PlayAnimation();
}

void TweenAnimationSystem::OnDisable() {
    StopAnimation();
}

void TweenAnimationSystem::OnDestroy() {
    StopAnimation();
}

void TweenAnimationSystem::StopAnimation() {
    for (auto& t : tweens_) t.Pause();
}

void TweenAnimationSystem::PlayAnimation() {
    // Inactive tweens drop out first. If even one is left, the set is resumed and not rebuilt, so
    // changed settings wait until none remains.
    std::erase_if(tweens_, [](const eng::TweenRef& t) { return !t.IsActive(); });
    if (!tweens_.empty()) {
        for (auto& t : tweens_) t.Play();
        return;
    }
    if (enablePositionAnimation)
        Launch(MakePosition().SetDelay(positionDelay), easePosition, positionLoop, positionLoopType);
    if (enableRotationAnimation)
        Launch(MakeRotation().SetDelay(rotationDelay), easeRotation, rotationLoop, rotationLoopType);
    if (enableScaleAnimation)
        Launch(eng::tween::Scale(GetGameObject(), Scale, scaleSpeed).SetDelay(scaleDelay), easeScale,
               scaleLoop, scaleLoopType);
}

void TweenAnimationSystem::Launch(eng::TweenRef tween, eng::Ease ease, int loops, eng::LoopType type) {
    tween.SetEase(ease).SetLoops(loops, type);
    tweens_.push_back(tween);
}

eng::TweenRef TweenAnimationSystem::MakePosition() {
    eng::GameObject& self = GetGameObject();
    auto* rect = self.GetComponent<eng::ui::RectTransform>();
    if (!rect) {
        return localPosition ? eng::tween::LocalMove(self, Movement, positionSpeed)
                             : eng::tween::Move(self, Movement, positionSpeed);
    }
    if (localPosition) return eng::tween::AnchoredMove(*rect, Movement, positionSpeed);
    // A UI object's world position is its point on screen: move it there along a 0..1 parameter,
    // from wherever it is when the tween starts.
    auto from = std::make_shared<glm::vec2>(0.f, 0.f);
    // The getter fills the shared start point and the setter blends from it, so both lambdas must
    // hold the same pointer.
    eng::Handle<eng::ui::RectTransform> handle(rect);
    // Movement is copied into the setter, so editing it later does not bend a tween already built.
    // At t = 0.5 the rect sits halfway between the two points.
    return eng::tween::To(
        handle,
        [handle, from] {
            if (auto* r = handle.Resolve()) *from = r->ScreenPosition();
            return 0.f;
        },
        [handle, from, to = Movement](float t) {
            if (auto* r = handle.Resolve()) r->SetScreenPosition(glm::mix(*from, to, t));
        },
        1.f, positionSpeed);
}

eng::TweenRef TweenAnimationSystem::MakeRotation() {
    eng::GameObject& self = GetGameObject();
    if (!localRotation) return eng::tween::Rotate(self, Rotation_, rotationSpeed);
    // The local angle is tweened as a plain number of degrees, so going from 0 to 360 makes a full
    // turn.
    eng::Handle<eng::GameObject> handle(&self);
    return eng::tween::To(
        handle,
        [handle] {
            const eng::GameObject* o = handle.Resolve();
            return o ? o->GetTransform().LocalRotation() : 0.f;
        },
        [handle](float degrees) {
            if (eng::GameObject* o = handle.Resolve()) o->GetTransform().SetLocalRotation(degrees);
        },
        Rotation_, rotationSpeed);
}

}  // namespace trove
