/*
 * Lets a tap on an apple drop it and send a copy of its picture towards the progress bar. OnEnable
 * listens to the touch camera's picks, and a pick of this object reaches ActivateApple, which
 * starts AppleRoutine. The routine keeps the timing and Update does the moving: the apple while
 * falling_ is set, then the copy once LaunchCopy has set startMoving. Start must have run before
 * the launch, since it fills in the target, parent and picture that were left unset.
 */
#include "game/play/BeingApple.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/Camera.h"
#include "engine/world/CircleCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"

#include <algorithm>

namespace trove {

namespace {
constexpr float kFallSeconds = 1.f;
// The copy starts a little left of and above the apple, SCREEN pixels.
constexpr glm::vec2 kCopyOffset{-20.f, -12.f};
// At kApproachRate and 60 frames a second, about 3% of the way is left after this time.
constexpr float kFlightSeconds = 0.65f;
constexpr float kLingerSeconds = 20.f;
// Share of the remaining way the copy covers per second of frame time.
constexpr float kApproachRate = 5.f;
constexpr float kCopySize = 72.f;  // canvas units
}  // namespace

void BeingApple::Start() {
    // A level's apples fly into the level screen's progress bar unless told otherwise.
    UIManagerTrove* ui = UIManagerTrove::instance;
    eng::ui::Image* bar = ui ? ui->Sv_FillBar.Resolve() : nullptr;
    if (bar) {
        if (!BarImage) BarImage = bar;
        if (!targetPos) targetPos = &eng::ui::RectOf(bar->GetGameObject());
        if (!barParent) barParent = bar->GetGameObject().Parent();
    }
    // The default builder keeps the sprite the apple shows now; a later change of sprite does not
    // reach the copy.
    if (!Prefb)
        if (const auto* sprite = GetGameObject().GetComponent<eng::SpriteRenderer>())
            Prefb = [picture = sprite->sprite](eng::GameObject& root) {
                eng::ui::RectOf(root).sizeDelta = {kCopySize, kCopySize};
                auto& image = root.AddComponent<eng::ui::Image>(picture);
                image.preserveAspect = true;
                // The copy must not catch taps meant for what lies under it.
                image.raycastTarget = false;
            };
}

void BeingApple::OnEnable() {
    eng::TouchCamera* camera = LevelManagerTrove::MainTouchCamera(GetEngine());
    if (!camera) return;
    touch_ = camera;
    // The callback holds a handle, not `this`, so a pick that comes after the apple is gone does
    // nothing. Picks of other objects arrive here too, hence the comparison.
    pickId_ = camera->onPick.Add([handle = eng::Handle<BeingApple>(this)](eng::GameObject& hit) {
        if (BeingApple* self = handle.Resolve(); self && &hit == &self->GetGameObject())
            self->ActivateApple();
    });
}

void BeingApple::OnDisable() {
    if (eng::TouchCamera* camera = touch_.Resolve()) camera->onPick.Remove(pickId_);
    touch_ = {};
    pickId_ = 0;
}

void BeingApple::ActivateApple() {
    if (IsCollected) return;
    // Set before the routine starts, so a second tap during the fall cannot start another one.
    IsCollected = true;
    StartCoroutine(AppleRoutine());
}

eng::Routine BeingApple::AppleRoutine() {
    falling_ = true;
    fallSpeed_ = 0.f;
    co_await eng::Wait(kFallSeconds);
    LaunchCopy();
    co_await eng::Wait(kFlightSeconds);
    co_await eng::Wait(kLingerSeconds);
    // The copy goes with the apple, so copies never pile up over the bar's text.
    if (eng::GameObject* copy = clone.Resolve()) GetScene().Destroy(*copy);
    GetGameObject().SetActive(false);
}

void BeingApple::LaunchCopy() {
    falling_ = false;
    eng::Camera* camera = Cam.Resolve();
    if (!camera) camera = GetEngine().World().MainCamera();
    eng::GameObject* parent = barParent.Resolve();
    if (camera && parent) {
        // Read after the fall, so the copy starts from where the apple has dropped to, about 4.9
        // units down with the default gravity.
        const glm::vec2 screen = camera->WorldToScreen(GetTransform().Position()) + kCopyOffset;
        eng::GameObject& copy = Instantiate(GetScene(), Prefb, GetGameObject().Name() + " Copy", parent);
        copy.GetTransform().SetLocalRotation(0.f);
        copy.SetActive(true);
        eng::ui::RectOf(copy).SetScreenPosition(screen);
        clone = &copy;
        startMoving = true;
    } else {
        eng::LogWarn("BeingApple: '{}' has no {} for its flying copy", GetGameObject().Name(),
                     camera ? "bar" : "camera");
    }
    // Hides the apple but leaves its object active, because Update still has to move the copy.
    // This happens even when no copy could be made.
    if (auto* sprite = GetGameObject().GetComponent<eng::SpriteRenderer>()) sprite->SetEnabled(false);
    if (auto* collider = GetGameObject().GetComponent<eng::CircleCollider2D>()) collider->SetEnabled(false);
}

void BeingApple::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    if (falling_) {
        fallSpeed_ += gravity * dt;
        eng::Transform& t = GetTransform();
        t.SetPosition(t.Position() - glm::vec2{0.f, fallSpeed_ * dt});
    }
    if (!startMoving) return;
    eng::GameObject* copy = clone.Resolve();
    const eng::ui::RectTransform* target = targetPos.Resolve();
    if (!copy || !target) return;
    // An exponential approach: the same share of what is left each frame.
    auto& rect = eng::ui::RectOf(*copy);
    const glm::vec2 at = rect.ScreenPosition();
    // At 60 frames a second k is about 0.083. A frame of 0.2 s or longer gives 1, which lands on
    // the target instead of overshooting it.
    const float k = std::clamp(dt * kApproachRate, 0.f, 1.f);
    rect.SetScreenPosition(at + (target->ScreenPosition() - at) * k);
}

}  // namespace trove
