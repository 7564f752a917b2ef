/*
 * Runs one mission row: it draws the row's state, passes presses on to the manager and plays the
 * claim. A claim press asks the manager first, and only a granted claim hides the button, launches
 * the sparks and starts the timed routine that moves the bar. The claiming_ flag spans that wait,
 * so a second press does nothing.
 */
#include "game/economy/DailyTaskDefinerSc.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/economy/DailyRewardManager.h"

#include <algorithm>
#include <string>

namespace trove {

namespace {

void SetShown(const eng::Handle<eng::GameObject>& object, bool on) {
    if (eng::GameObject* o = object.Resolve()) o->SetActive(on);
}

}  // namespace

void ClaimFlight::Play(glm::vec2 from) {
    eng::GameObject* to = target.Resolve();
    if (!to) return;
    eng::Engine& engine = GetEngine();
    const glm::vec2 pivot = eng::ui::RectOf(*to).pivot;
    float delay = 0.f;
    for (const auto& handle : pieces) {
        eng::GameObject* piece = handle.Resolve();
        if (!piece) continue;
        // A tween left from an earlier flight would pull against the new one, and its OnComplete
        // could hide the spark halfway.
        engine.Tweens().Kill(piece->Id());
        piece->SetParent(to);
        piece->SetActive(true);
        eng::ui::RectTransform& rect = eng::ui::RectOf(*piece);
        // With both anchors on the target's pivot, anchored position (0, 0) is the target itself.
        // They are set before the start position, which is measured from them.
        rect.SetAnchors(pivot, pivot);
        rect.SetScreenPosition(from);
        piece->GetTransform().SetLocalScale({1.f, 1.f});
        eng::tween::AnchoredMove(rect, {0.f, 0.f}, kSeconds)
            .SetDelay(delay)
            .SetEase(eng::Ease::InQuad)
            .OnComplete([handle] {
                if (eng::GameObject* p = handle.Resolve()) p->SetActive(false);
            });
        eng::tween::Scale(*piece, 0.5f, kSeconds).SetDelay(delay).SetEase(eng::Ease::InQuad);
        // Only a piece that resolved adds delay, so the third one flown starts at 0.10 s and lands
        // at 0.65 s.
        delay += kStagger;
    }
}

void DailyTaskDefinerSc::Start() {
    if (ClaimFlight* flight = hatanim.Resolve())
        if (DailyRewardManager* manager = dailyRewardManager.Resolve())
            if (!flight->target.Resolve()) flight->target = manager->hatposFinalTransforn;
}

// MewFillBar refuses presses while claiming_ is set, so the flag is cleared here and not left to
// AfterClaim alone.
void DailyTaskDefinerSc::OnDisable() {
    // The claim itself is saved; the bar catches up when the tab shows again.
    claiming_ = false;
}

void DailyTaskDefinerSc::Show(Look look, int current, int target) {
    SetShown(goButton, look == Look::Go);
    SetShown(claimButton, look == Look::Claim);
    SetShown(claimedMark, look == Look::Claimed);
    // A target below 1 counts as 1, which keeps the division off zero. Progress 7 of 5 shows as
    // 5/5 with a full bar.
    const int shown = std::clamp(current, 0, std::max(target, 1));
    if (eng::ui::Image* fill = progressFill.Resolve())
        fill->SetFillAmount(static_cast<float>(shown) / static_cast<float>(std::max(target, 1)));
    if (eng::ui::Text* text = progressText.Resolve())
        text->SetText(std::to_string(shown) + "/" + std::to_string(std::max(target, 1)));
}

void DailyTaskDefinerSc::GoNow() {
    if (DailyRewardManager* manager = dailyRewardManager.Resolve()) manager->GoNow(taskType);
}

void DailyTaskDefinerSc::MewFillBar() {
    DailyRewardManager* manager = dailyRewardManager.Resolve();
    // The flag is tested before Claim because Claim writes to the save.
    if (!manager || claiming_ || !manager->Claim(DefinerNumber)) return;
    claiming_ = true;
    SetShown(claimButton, false);
    if (ClaimFlight* flight = hatanim.Resolve()) {
        eng::GameObject* from = claimButton.Resolve();
        flight->Play(eng::ui::RectOf(from ? *from : GetGameObject()).ScreenPosition());
    }
    StartCoroutine(AfterClaim());
}

eng::Routine DailyTaskDefinerSc::AfterClaim() {
    co_await eng::Wait(kClaimDelay);
    claiming_ = false;
    if (DailyRewardManager* manager = dailyRewardManager.Resolve()) {
        manager->FillMainBar();
        manager->TaskCompletionCheck();
    }
}

}  // namespace trove
