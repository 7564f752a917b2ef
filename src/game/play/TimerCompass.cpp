/*
 * Runs the compass and magnifier power-ups on counts kept in the settings store. StartCompass
 * finds a target, spends one compass and sets timerRunning; Update then counts down, aims through
 * Track and lets FrameTarget uncover a hidden target. At zero the FadeNeedle coroutine takes over
 * and ends in StopCompass. timerRunning, fade_ and the level's MagnifObj together mark a power-up
 * as busy, and both start methods refuse while one of them is set. Rewarded videos add a power-up
 * when the ads layer calls back.
 */
#include "game/play/TimerCompass.h"

#include "engine/Affine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/economy/DailyRewardManager.h"
#include "game/play/Env_ObjectToFind.h"
#include "game/play/FreeView.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/PlayContext.h"
#include "game/play/RewardedOfferPanel.h"
#include "game/play/TimerManager.h"
#include "game/play/inAppPanelManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace trove {

namespace {
constexpr float kFadeSeconds = 1.f;
// How long a resting view may keep the target under the interface before it is brought clear, and
// the room kept round the target (world units; objects are about one unit tall).
constexpr float kSettleSeconds = 0.4f;
constexpr float kTargetRadius = 0.6f;
constexpr const char* kPlacement = "Default";

void SetActive(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}

// Switches the whole object that carries the component, not just the component.
template <typename T>
void SetActiveOf(const eng::Handle<T>& handle, bool on) {
    if (T* c = handle.Resolve()) c->GetGameObject().SetActive(on);
}

void SetCount(const eng::Handle<eng::ui::Text>& handle, int count) {
    if (eng::ui::Text* text = handle.Resolve()) text->SetText(std::to_string(count));
}

// An assigned Cam wins over the level's touch camera. The result can be null, so callers check it.
eng::TouchCamera* CameraOf(const eng::Handle<eng::TouchCamera>& cam) {
    if (eng::TouchCamera* camera = cam.Resolve()) return camera;
    LevelManagerTrove* run = LevelManagerTrove::instance;
    return run ? run->TouchCam() : nullptr;
}

// An object without an Env_ObjectToFind counts as present for as long as it is active in the
// hierarchy.
bool Gone(const eng::GameObject* target) {
    if (!target || !target->ActiveInHierarchy()) return true;
    const Env_ObjectToFind* find = target->GetComponent<Env_ObjectToFind>();
    return find && find->IsTaken;
}
}  // namespace

// atan2 measures from the +x axis while the artwork points up, hence the 90 degrees taken off.
// From (0,0), a target at (0,1) gives 0, one at (1,0) gives -90 (clockwise, to the right) and one
// at (-1,0) gives 90.
float TimerCompass::NeedleAngle(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    return std::atan2(d.y, d.x) * 180.f / std::numbers::pi_v<float> - 90.f;
}

void TimerCompass::Awake() {
    instance = this;
    eng::SettingsStore& store = GetEngine().Settings();
    if (!store.HasKey(PlayerPrefKeys::CompassTutorail)) {
        store.SetInt(PlayerPrefKeys::CompassTutorail, 0);
        store.Save();
    }
    // The flag is read once per Awake, so a change made later does not reach the buttons through
    // this class until the next one.
    const bool shown = ReadSavedFlag(store, PlayerPrefKeys::CompassTutorail);
    SetActiveOf(CompassBtn, shown);
    SetActiveOf(MagnifBtn, shown);
}

void TimerCompass::Start() {
    SetActive(TextBG, false);
    if (eng::ui::Image* needle = compassImage.Resolve()) {
        // Kept before any fade has run: FadeNeedle takes the alpha down, and StartCompass needs
        // the original colour to show the needle again.
        Compcolor = needle->color;
        needle->GetGameObject().SetActive(false);
        // Track measures the needle's angle in this rectangle, so the needle's parent stands in
        // when none was assigned.
        if (!canvasRectTransform) canvasRectTransform = needle->GetRectTransform()->ParentRect();
    }
    SetGPPowerNotifs();
}

void TimerCompass::OnDestroy() {
    // Cleared only by its current owner, so a late destroy cannot wipe out a newer instance.
    if (instance == this) instance = nullptr;
}

void TimerCompass::SetButtonsInteractable(bool on) {
    if (eng::ui::Button* button = CompassBtn.Resolve()) button->interactable = on;
    if (eng::ui::Button* button = MagnifBtn.Resolve()) button->interactable = on;
}

void TimerCompass::StartCompass() {
    LevelManagerTrove* run = LevelManagerTrove::instance;
    // The buttons are off while either power-up works; a call from elsewhere is ignored the same way.
    if (timerRunning || fade_ || (run && run->MagnifObj)) return;
    eng::SettingsStore& store = GetEngine().Settings();
    if (!IsCompassAvailable()) {
        if (inAppPanelManager* panel = inAppPanelManager::instance)
            panel->openCompass();
        else
            eng::LogInfo("TimerCompass: no compass left and no offer panel to earn one");
        return;
    }
    // Without a level manager there is no target either, and both cases leave before anything is
    // spent.
    eng::GameObject* target = run ? run->ObjForHint() : nullptr;
    if (!target) {
        eng::LogWarn("TimerCompass: nothing left to point at; the compass is kept");
        return;
    }
    // No wheel zoom while the compass runs, so a stray scroll cannot zoom away from its target.
    if (eng::TouchCamera* camera = CameraOf(Cam)) camera->wheelZoom = false;
    targetObject = target;
    // Forgetting the last framed target lets a new run uncover the same object again.
    framed_ = {};
    hiddenFor_ = 0.f;
    SetActiveOf(compassImage, true);
    SetActive(compassTutorialHand, true);
    if (eng::ui::Image* needle = compassImage.Resolve()) needle->color = Compcolor;
    SetActive(TextBG, true);

    timerRemaining = timerDuration;
    timerRunning = true;
    SetButtonsInteractable(false);
    if (eng::ui::Image* fill = timerFillImage.Resolve()) fill->SetFillAmount(1.f);
    const int whole = static_cast<int>(std::floor(timerRemaining));
    SetCount(compassCountDown, whole);
    SetCount(timerProgressText, whole);
    // Aims the needle and the marker in the starting frame instead of waiting for the next Update.
    Track();

    // Spending comes after both early returns, so a press that finds no target costs nothing.
    if (SpendPowerUp(GetEngine(), PlayerPrefKeys::compass)) store.Save();
    if (DailyRewardManager* missions = DailyRewardManager::Live()) missions->Use_Compass();
}

void TimerCompass::StopCompass() {
    // A fade still in progress must end here. Left running, it would call StopCompass again later
    // and could cut short a run started in the meantime.
    StopCoroutine(fade_);
    fade_ = {};
    SetActive(compassTutorialHand, false);
    timerRunning = false;
    SetGPPowerNotifs();
    timerRemaining = timerDuration;
    SetActive(TextBG, false);
    SetButtonsInteractable(true);
    SetActiveOf(compassImage, false);
    // The wheel is the magnifier's to give back while it still circles its object.
    const LevelManagerTrove* run = LevelManagerTrove::instance;
    if (eng::TouchCamera* camera = CameraOf(Cam); camera && !(run && run->MagnifObj))
        camera->wheelZoom = true;
}

void TimerCompass::Update() {
    if (!timerRunning) return;
    timerRemaining -= GetEngine().GetTime().DeltaTime();
    if (timerRemaining <= 0.f) {
        // With this off, Update does nothing during the fade and the needle keeps its last angle.
        // The buttons stay disabled until StopCompass.
        timerRunning = false;
        StopCoroutine(fade_);
        fade_ = StartCoroutine(FadeNeedle());
        return;
    }
    // Track may swap targetObject for another object, so the handle is resolved again after it and
    // FrameTarget sees the new one.
    Track();
    if (eng::GameObject* target = targetObject.Resolve()) FrameTarget(*target);
    if (eng::ui::Image* fill = timerFillImage.Resolve())
        fill->SetFillAmount(timerDuration > 0.f ? timerRemaining / timerDuration : 0.f);
    // Rounded down, so 29.98 seconds left reads 29 and the whole last second reads 0.
    const int whole = static_cast<int>(std::floor(timerRemaining));
    SetCount(compassCountDown, whole);
    SetCount(timerProgressText, whole);
}

// Compares needle and target in canvas space: each screen position goes through the inverse of the
// canvas transform before the angle is taken. When no object is left to point at, the needle and
// marker stay as they were and the next frame asks again.
void TimerCompass::Track() {
    if (Gone(targetObject.Resolve()))
        if (LevelManagerTrove* run = LevelManagerTrove::instance) targetObject = run->ObjForHint();
    eng::GameObject* target = targetObject.Resolve();
    if (!target) return;
    const glm::vec2 world = target->GetTransform().Position();
    // Moved before the needle's own checks, so the marker follows the target even when the needle
    // cannot be turned.
    if (eng::GameObject* marker = compassTutorialHand.Resolve()) marker->GetTransform().SetPosition(world);

    eng::ui::Image* needle = compassImage.Resolve();
    const eng::Camera* camera = GetEngine().World().MainCamera();
    const eng::ui::RectTransform* canvas = canvasRectTransform.Resolve();
    eng::ui::RectTransform* rect = needle ? needle->GetRectTransform() : nullptr;
    if (!camera || !canvas || !rect) return;
    const eng::Affine toCanvas = canvas->LocalToScreen().Inverse();
    const glm::vec2 p = toCanvas.Apply(camera->WorldToScreen(world));
    const glm::vec2 q = toCanvas.Apply(rect->ScreenPosition());
    needle->GetTransform().SetLocalRotation(NeedleAngle(q, p));
}

void TimerCompass::FrameTarget(eng::GameObject& target) {
    // A target already brought clear is left alone, so the player can move the view away from it
    // without being pulled back.
    if (framed_.Resolve() == &target) return;
    LevelManagerTrove* run = LevelManagerTrove::instance;
    const eng::TouchCamera* touch = CameraOf(Cam);
    const eng::Camera* view = GetEngine().World().MainCamera();
    // Only a view at rest: while the player drags, pinches or it glides, the player leads.
    if (!run || !touch || !view || !touch->Enabled() || touch->IsMoving() || touch->IsDragging()) {
        // The wait has to be unbroken: after 0.3 seconds covered, a drag sends the count back to
        // 0.
        hiddenFor_ = 0.f;
        return;
    }
    const glm::vec2 at = target.GetTransform().Position();
    const glm::vec2 shown = view->WorldToScreen(at);
    const glm::vec2 screen = view->ScreenSize();
    // A target outside the screen is left to the needle; only one on screen but covered by the
    // interface moves the view.
    const bool onScreen = shown.x >= 0.f && shown.y >= 0.f && shown.x < screen.x && shown.y < screen.y;
    // The radius is in world units and is turned into pixels here: at 100 pixels per unit, 0.6
    // becomes 60.
    if (!onScreen || play::ClearOfInterface(GetEngine(), shown, kTargetRadius * view->PixelsPerUnit())) {
        hiddenFor_ = 0.f;
        return;
    }
    // Unscaled time, so a changed game speed does not stretch or shorten the wait.
    hiddenFor_ += GetEngine().GetTime().UnscaledDeltaTime();
    if (hiddenFor_ < kSettleSeconds) return;
    hiddenFor_ = 0.f;
    // Marked before the move, so it is asked for once even if the target ends up still covered.
    framed_ = &target;
    run->BringIntoFreeView(at, kTargetRadius);
}

eng::Routine TimerCompass::FadeNeedle() {
    float t = 0.f;
    for (;;) {
        if (eng::ui::Image* needle = compassImage.Resolve())
            needle->SetAlpha(1.f - std::clamp(t / kFadeSeconds, 0.f, 1.f));
        // Tested after the alpha is set, so the last pass, with t at or past one second, leaves
        // the needle at exactly 0. Halfway, t = 0.5 gives 0.5.
        if (t >= kFadeSeconds) break;
        co_await eng::NextFrame();
        t += GetEngine().GetTime().DeltaTime();
    }
    // Cleared first because StopCompass stops whatever fade_ holds, which would be this very
    // coroutine.
    fade_ = {};
    StopCompass();
}

void TimerCompass::StartMagnifier() {
    LevelManagerTrove* run = LevelManagerTrove::instance;
    // During the needle's fade timerRunning is already false, so fade_ is what blocks a start in
    // that second.
    if (timerRunning || fade_ || (run && run->MagnifObj)) return;
    eng::SettingsStore& store = GetEngine().Settings();
    if (IsMagnifAvailable()) {
        if (run) run->MagnifyHint();
        // MagnifyHint's success is read from MagnifObj: only when it is set after the call has a
        // hint begun, and only then is a magnifier spent.
        if (run && run->MagnifObj) {
            if (SpendPowerUp(GetEngine(), PlayerPrefKeys::magnifier)) store.Save();
            SetButtonsInteractable(false);
            if (DailyRewardManager* missions = DailyRewardManager::Live()) missions->Use_Magnifier();
        } else {
            eng::LogWarn("TimerCompass: nothing left to magnify; the magnifier is kept");
        }
    } else if (inAppPanelManager* panel = inAppPanelManager::instance) {
        panel->openMagnifier();
    } else {
        eng::LogInfo("TimerCompass: no magnifier left and no offer panel to earn one");
    }
    // Redrawn on every path past the first check, so a magnifier just spent shows in the count.
    SetGPPowerNotifs();
}

bool TimerCompass::IsCompassAvailable() const {
    return PowerUpCount(GetEngine().Settings(), PlayerPrefKeys::compass) > 0;
}

bool TimerCompass::IsMagnifAvailable() const {
    return PowerUpCount(GetEngine().Settings(), PlayerPrefKeys::magnifier) > 0;
}

// For each power-up either the count badge or the plus badge is on: a count of 2 shows the badge,
// 0 shows the plus.
void TimerCompass::SetGPPowerNotifs() {
    eng::SettingsStore& store = GetEngine().Settings();
    const int compass = PowerUpCount(store, PlayerPrefKeys::compass);
    const int magnifier = PowerUpCount(store, PlayerPrefKeys::magnifier);
    SetActive(Notif_Cmps_Count_Gp_BG, compass > 0);
    SetActive(CompPlusBtn, compass <= 0);
    SetActive(Notif_Magnif_Count_Gp_BG, magnifier > 0);
    SetActive(MagnifPlusBtn, magnifier <= 0);
    SetCount(Notif_Cmps_Count_Gp_Txt, compass);
    SetCount(Notif_Magnif_Count_Gp_Txt, magnifier);
}

// Texts and badges both: a count badge left hidden over a count above 0 would keep the plus
// badge up, and that one offers a video.
void TimerCompass::UpdatePowerUpUiiStatus() {
    SetGPPowerNotifs();
    // DrawBadge rather than the timer's SetGPPowerNotifs, which would also switch its button on.
    if (TimerManager* timer = TimerManager::instance) timer->DrawBadge();
}

void TimerCompass::updateUITexts() {
    UpdatePowerUpUiiStatus();
}

void TimerCompass::ShowRewardedForCompass() {
    const auto& show = LevelManagerTrove::adsLayer.showRewarded;
    if (!show) {
        eng::LogInfo("TimerCompass: no ads layer; no rewarded video for a compass");
        return;
    }
    // The callback holds a handle, not a bare pointer, because this component may be destroyed
    // before the video ends; the callback then does nothing.
    show(kPlacement, "1 Compass", [handle = eng::Handle<TimerCompass>(this)] {
        if (TimerCompass* self = handle.Resolve()) self->OnRewScucessCompass();
    });
}

void TimerCompass::ShowRewardedFormagnifier() {
    const auto& show = LevelManagerTrove::adsLayer.showRewarded;
    if (!show) {
        eng::LogInfo("TimerCompass: no ads layer; no rewarded video for a magnifier");
        return;
    }
    show(kPlacement, "1 Magnifier", [handle = eng::Handle<TimerCompass>(this)] {
        if (TimerCompass* self = handle.Resolve()) self->OnRewScucessMagnif();
    });
}

namespace {
// After a paid-out video the in-level ad delay starts again, in regular levels only.
void MarkAdTimer(eng::Engine& engine) {
    if (play::CurrentMode() != GameMode::Regular) return;
    FirebaseManager::setTime1ForAds(engine.GetPlatform().NowUtc());
}
}  // namespace

// The reward is added and saved before the panel, the ad delay and the missions are touched, so it
// does not depend on them.
void TimerCompass::OnRewScucessCompass() {
    eng::SettingsStore& store = GetEngine().Settings();
    AddPowerUps(GetEngine(), PlayerPrefKeys::compass, 1);
    store.Save();
    if (RewardedOfferPanel* panel = RewOffScript.Resolve()) panel->CloseOfferPanel();
    MarkAdTimer(GetEngine());
    if (DailyRewardManager* missions = DailyRewardManager::Live()) missions->Watch_RewardedAds();
}

// Same order as for the compass; only the saved key differs.
void TimerCompass::OnRewScucessMagnif() {
    eng::SettingsStore& store = GetEngine().Settings();
    AddPowerUps(GetEngine(), PlayerPrefKeys::magnifier, 1);
    store.Save();
    if (RewardedOfferPanel* panel = RewOffScript.Resolve()) panel->CloseOfferPanel();
    MarkAdTimer(GetEngine());
    if (DailyRewardManager* missions = DailyRewardManager::Live()) missions->Watch_RewardedAds();
}

}  // namespace trove
