// The first level's two scripted sequences: the first-level tutorial (logo, tap hint, the list,
// the pinch-zoom demonstration) and the chest tutorial that grants the first compass and magnifier.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/economy/PowerUps.h"
#include "game/play/AreaHolder.h"
#include "game/play/Events.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/LevelQueries.h"
#include "game/play/PlayContext.h"
#include "game/play/UIManagerTrove.h"
#include "game/shell/SoundsManager.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace trove {

namespace {

// Also the pause after the logo's shrink in step 2 of FirstLevelTutorial is 0.5 s, written out
// there, so change the two together or step 3 starts before the logo has gone.
constexpr float kScaleOutSeconds = 0.5f;
// Orthographic sizes for the pinch-zoom demonstration. A smaller size shows less of the world, so
// 7 is the near view and 25 the far one.
constexpr float kTutorialCloseZoom = 7.f, kTutorialFarZoom = 25.f;

eng::GameObject* Get(const eng::Handle<eng::GameObject>& handle) {
    return handle.Resolve();
}

void Show(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}

// An unset handle or an object without a Button is passed over, so a sequence goes on when a
// control is missing from the scene.
void Interactable(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve())
        if (auto* button = o->GetComponent<eng::ui::Button>()) button->interactable = on;
}

// A scale tween to 0 in half a second, then off.
void ScaleOut(const eng::Handle<eng::GameObject>& handle) {
    // The completion callback keeps the handle and resolves it again, because the object may be
    // gone by the time the tween ends half a second later.
    eng::GameObject* o = handle.Resolve();
    if (!o) return;
    eng::tween::Scale(*o, 0.f, kScaleOutSeconds).SetEase(eng::Ease::OutQuad).OnComplete([handle] {
        if (eng::GameObject* g = handle.Resolve()) g->SetActive(false);
    });
}

// Only the image's alpha goes to 0. The object stays active, so the caller still has to switch it
// off, and an object without an Image is left as it is.
void FadeOut(eng::GameObject& o, float seconds, eng::Ease ease) {
    if (auto* image = o.GetComponent<eng::ui::Image>()) eng::tween::Fade(*image, 0.f, seconds).SetEase(ease);
}

void FadeIn(eng::GameObject& o, float seconds, eng::Ease ease) {
    if (auto* image = o.GetComponent<eng::ui::Image>()) {
        // The fade ends at the alpha the image had before: an overlay set to 0.6 comes back to
        // 0.6. An image already at 0, as after a FadeOut, would fade from 0 to 0 and stay unseen,
        // so it goes to 1 instead.
        const float alpha = image->Alpha() > 0.f ? image->Alpha() : 1.f;
        image->SetAlpha(0.f);
        eng::tween::Fade(*image, alpha, seconds).SetEase(ease);
    }
}

// A UI object glides to where another UI object's pivot is on screen (their parents may differ).
eng::TweenRef MoveOnScreen(eng::GameObject& mover, eng::GameObject& target, float seconds) {
    // Both positions are read once, at the start. A target that moves during the glide is not
    // followed.
    eng::ui::RectTransform& rect = eng::ui::RectOf(mover);
    const glm::vec2 from = rect.ScreenPosition();
    const glm::vec2 to = eng::ui::RectOf(target).ScreenPosition();
    auto t = std::make_shared<float>(0.f);
    const eng::Handle<eng::GameObject> handle(&mover);
    // The tween runs over a progress value of its own from 0 to 1, held in a shared float so that
    // the getter and the setter see the same number. An ease such as InBack takes it below 0 for a
    // while, and glm::mix then extrapolates, so the mover first draws back and then flies.
    return eng::tween::To(
        eng::Handle<eng::Object>(&mover), [t] { return *t; },
        [t, handle, from, to](float v) {
            *t = v;
            if (eng::GameObject* o = handle.Resolve())
                eng::ui::RectOf(*o).SetScreenPosition(glm::mix(from, to, v));
        },
        1.f, seconds);
}

// A rotation shake that dies away: `strength` degrees, `vibrato` swings.
eng::TweenRef ShakeRotation(eng::GameObject& o, float strength, float seconds, int vibrato) {
    // The swing is added to the rotation at the start, and its strength reaches 0 at v = 1, so the
    // object ends exactly where it began.
    const float base = o.GetTransform().LocalRotation();
    auto t = std::make_shared<float>(0.f);
    const eng::Handle<eng::GameObject> handle(&o);
    return eng::tween::To(
        eng::Handle<eng::Object>(&o), [t] { return *t; },
        [t, handle, base, strength, vibrato](float v) {
            *t = v;
            // Each unit of `vibrato` is half a sine wave, so 10 gives five swings to each side.
            // With a strength of 50, v = 0.05 gives 50 * 0.95 = 47.5 degrees one way and v = 0.15
            // gives 50 * 0.85 = 42.5 the other way.
            const float swing = std::sin(v * static_cast<float>(vibrato) * std::numbers::pi_v<float>);
            if (eng::GameObject* g = handle.Resolve())
                g->GetTransform().SetLocalRotation(base + strength * (1.f - v) * swing);
        },
        1.f, seconds);
}

SoundsManager* Sounds() {
    return SoundsManager::instance;
}

void BarSound() {
    if (SoundsManager* s = Sounds()) s->PlayBarAppearSound(s->AS.Resolve());
}

}  // namespace

// Starting again drops the run under way and begins from step 0. The poses have to be kept before
// the coroutine starts, since its steps scale, fade and switch the very pieces that EndTutorials
// later puts back.
void LevelManagerTrove::StartTutorial() {
    StopCoroutine(tutorial_);
    KeepTutorialPoses();
    tutorial_ = StartCoroutine(FirstLevelTutorial());
}

// All three handles have to be asked: the chest routine ends as soon as it has started the compass
// routine, which then runs on its own.
bool LevelManagerTrove::TutorialRunning() const {
    const eng::Routines& routines = GetEngine().GetRoutines();
    return routines.IsRunning(tutorial_) || routines.IsRunning(chest_) ||
           routines.IsRunning(compassTutorial_);
}

namespace {
// Every piece either tutorial shows, moves or fades.
std::vector<eng::Handle<eng::GameObject>> TutorialPieces(const UIManagerTrove& u) {
    // EndTutorials puts back only what was captured from this list, so an object that a new step
    // shows, moves or fades belongs here too. Handles that resolve to nothing are skipped by
    // KeepTutorialPoses. The final-position markers are only read, so they are not listed.
    return {u.TutorialPanel,
            u.tutorialLogo,
            u.TutInfoGp,
            u.TutInfoGpHand,
            u.TutInfoBar,
            u.zoomTutorialPanel,
            u.zoomTutorialInfoImage,
            u.zoomTutorialLeftHand,
            u.zoomTutorialRightHand,
            u.bgOverlay,
            u.itemCollectionBarConfetti,
            u.treasureBoxImage,
            u.treasureBgGlow,
            u.confettiBlastTreasureBox,
            u.campasReward,
            u.magnifierReward,
            u.CompassTutPanel.panelBg,
            u.CompassTutPanel.compasButton,
            u.CompassTutPanel.compasHand,
            u.CompassTutPanel.compasInfo};
}

// What puts `piece` back as it stands now and switches it off; the next run shows what it needs.
std::function<void()> PoseOf(eng::GameObject& piece) {
    // Everything is captured by value and the piece by handle, so the returned function can run
    // much later, more than once, and does nothing when the piece is gone.
    const eng::Handle<eng::GameObject> handle(&piece);
    const eng::Transform& t = piece.GetTransform();
    const glm::vec2 scale = t.LocalScale();
    const float rotation = t.LocalRotation();
    const glm::vec2 position = t.LocalPosition();
    // A UI piece is put back through its anchored position and any other object through its local
    // position. Both are read here, and the returned function picks one by whether the piece has a
    // RectTransform.
    const auto* rect = piece.GetComponent<eng::ui::RectTransform>();
    const glm::vec2 anchored = rect ? rect->anchoredPosition : glm::vec2{0.f, 0.f};
    const auto* image = piece.GetComponent<eng::ui::Image>();
    const float alpha = image ? image->Alpha() : 1.f;
    // The sprite is part of the pose because the chest tutorial swaps the closed chest for the
    // open one.
    const eng::Sprite sprite = image ? image->sprite : eng::Sprite{};
    return [handle, scale, rotation, position, anchored, alpha, sprite] {
        eng::GameObject* o = handle.Resolve();
        if (!o) return;
        // The object's tweens go first. One still running would write its own values over the
        // restored ones on its next update.
        o->GetEngine().Tweens().Kill(o->Id());
        eng::Transform& tr = o->GetTransform();
        tr.SetLocalScale(scale);
        tr.SetLocalRotation(rotation);
        if (auto* r = o->GetComponent<eng::ui::RectTransform>())
            r->anchoredPosition = anchored;
        else
            tr.SetLocalPosition(position);
        if (auto* i = o->GetComponent<eng::ui::Image>()) {
            i->SetAlpha(alpha);
            i->sprite = sprite;
        }
        o->SetActive(false);
    };
}
}  // namespace

void LevelManagerTrove::KeepTutorialPoses() {
    const UIManagerTrove* u = UIManagerTrove::instance;
    // Only the first successful call captures anything. Later calls, such as the one from
    // PlayCompassTutorial in the middle of the chest sequence, find the pieces already moved, and
    // keeping those poses would make the disturbed state the one to return to. Without a
    // UIManagerTrove the list stays empty and a later call can still fill it.
    if (!tutorialRestore_.empty() || !u) return;
    const std::vector<eng::Handle<eng::GameObject>> pieces = TutorialPieces(*u);
    for (const eng::Handle<eng::GameObject>& handle : pieces)
        if (eng::GameObject* piece = handle.Resolve()) tutorialRestore_.push_back(PoseOf(*piece));
    // The zoom demonstration's parent is switched on with it; unless it is a piece itself, it goes
    // back to how it was.
    eng::GameObject* zoom = u->zoomTutorialPanel.Resolve();
    eng::GameObject* parent = zoom ? zoom->Parent() : nullptr;
    // A parent that is itself a piece already has an entry that switches it off. This entry is
    // added last and so runs last, and could switch that parent on again.
    if (parent &&
        std::none_of(pieces.begin(), pieces.end(), [parent](const auto& h) { return h.Resolve() == parent; }))
        tutorialRestore_.push_back(
            [handle = eng::Handle<eng::GameObject>(parent), on = parent->ActiveSelf()] {
                if (eng::GameObject* p = handle.Resolve()) p->SetActive(on);
            });
}

// Cuts short whichever sequence is running and puts the screen back, as UIManagerTrove::LeaveLevel
// needs on the way home. It stops the routines, restores the poses and then, for the first-level
// tutorial only, gives back the controls that tutorial had locked.
void LevelManagerTrove::EndTutorials() {
    // Has to be asked before the routines are stopped, as afterwards the answer would be false
    // every time.
    const bool firstLevel = GetEngine().GetRoutines().IsRunning(tutorial_);
    StopCoroutine(tutorial_);
    StopCoroutine(chest_);
    StopCoroutine(compassTutorial_);
    tutorial_ = chest_ = compassTutorial_ = {};
    // Runs after the routines have stopped, so no later step can move a piece again. The list is
    // kept rather than cleared, which lets the same poses serve the next run.
    for (const std::function<void()>& restore : tutorialRestore_) restore();
    // The chest routine sets this flag and the end of the compass routine clears it. A stop
    // between the two would leave it set.
    if (GameManager* gm = GameManager::instance) gm->isChestTutorialPlaying = false;
    // The chest and compass sequences lock neither buttons nor touch, so after them there is
    // nothing to hand back here.
    if (!firstLevel) return;
    if (UIManagerTrove* u = UIManagerTrove::instance) {
        Interactable(u->HomeBtnInGP, true);
        Interactable(u->MagnifyBtn, true);
        Interactable(u->CompasBtn, true);
    }
    if (eng::TouchCamera* cam = TouchCam()) {
        // The zoom demonstration's camera work goes with it.
        if (auto* view = cam->GetGameObject().GetComponent<eng::Camera>())
            GetEngine().Tweens().Kill(view->Id());
        // Panning is off from step 0 to step 6 and touch input from step 9 to step 11. The run may
        // have been stopped in either stretch, so both are switched on whatever step it had
        // reached.
        cam->panEnabled = true;
    }
    SetTouchInput(true);
}

// A coroutine whose numbered blocks are separated by waits. Each block looks up the UI manager,
// the area holder and the pieces again, because they may have gone during the wait, and a missing
// piece skips only its own part of the block. Progress is by time except at step 4, which waits
// for the player.
eng::Routine LevelManagerTrove::FirstLevelTutorial() {
    const eng::Handle<LevelManagerTrove> self(this);
    auto ui = [] { return UIManagerTrove::instance; };
    auto holder = [self] {
        LevelManagerTrove* s = self.Resolve();
        return s ? s->AreaHolderObj.Resolve() : nullptr;
    };
    // Puts the zoom range of the current area back on the camera. It runs after the first find and
    // again after the demonstration, and leaves the range alone when there is no area holder.
    auto camLimits = [this, holder] {
        if (AreaHolder* h = holder()) SetCameraZoomMixMax(h->minCamValue, h->maxCamValue);
    };

    // 0: nothing to drag, no way out, no power-ups until the player knows the game.
    if (eng::TouchCamera* cam = TouchCam()) cam->panEnabled = false;
    // These three stay locked until step 13, through the free play in between. EndTutorials
    // unlocks them if the run stops earlier.
    if (UIManagerTrove* u = ui()) {
        Interactable(u->HomeBtnInGP, false);
        Interactable(u->MagnifyBtn, false);
        Interactable(u->CompasBtn, false);
    }
    co_await eng::Wait(2.f);
    // 1
    if (UIManagerTrove* u = ui()) Show(u->TutorialPanel, true);
    co_await eng::Wait(0.1f);
    // 2
    if (UIManagerTrove* u = ui())
        if (eng::GameObject* logo = Get(u->tutorialLogo)) {
            // InBack swells the logo a little before it shrinks, which is why this is not a call
            // to ScaleOut with its OutQuad ease.
            eng::tween::Scale(*logo, 0.f, kScaleOutSeconds)
                .SetEase(eng::Ease::InBack)
                .OnComplete([h = eng::Handle<eng::GameObject>(logo)] {
                    if (eng::GameObject* g = h.Resolve()) g->SetActive(false);
                });
        }
    if (AreaHolder* h = holder()) h->Tutorialstart();
    co_await eng::Wait(0.5f);
    // 3
    if (UIManagerTrove* u = ui()) {
        if (eng::GameObject* logo = Get(u->tutorialLogo)) FadeOut(*logo, 1.f, eng::Ease::Linear);
        if (eng::GameObject* hint = Get(u->TutInfoGp)) {
            hint->SetActive(true);
            BarSound();
            eng::tween::Scale(*hint, 1.3f, 0.5f).SetEase(eng::Ease::OutQuad);
        }
    }
    co_await eng::Wait(2.5f);
    // 4: the first find.
    if (UIManagerTrove* u = ui())
        if (eng::GameObject* hand = Get(u->TutInfoGpHand)) {
            hand->SetActive(true);
            eng::tween::Scale(*hand, 1.3f, 0.5f).SetEase(eng::Ease::OutQuad);
        }
    // The one wait without a time limit: the hint and the hand stay up until the player has picked
    // an item, and nothing below runs before that.
    co_await eng::WaitUntil([self] {
        const LevelManagerTrove* s = self.Resolve();
        return !s || s->FirstItemPicked;
    });
    // 5
    if (UIManagerTrove* u = ui()) {
        ScaleOut(u->TutInfoGpHand);
        BarSound();
        ScaleOut(u->TutInfoGp);
    }
    if (AreaHolder* h = holder()) h->TutorialEnd();
    camLimits();
    co_await eng::Wait(1.5f);
    // 6: the list.
    BarSound();
    if (UIManagerTrove* u = ui()) {
        Show(u->TutInfoBar, true);
        BarSound();
        u->UpTheSV();
    }
    // Panning returns with the list, so the player can search the whole area while the buttons are
    // still locked.
    if (eng::TouchCamera* cam = TouchCam()) cam->panEnabled = true;
    co_await eng::Wait(4.f);
    // 7
    if (UIManagerTrove* u = ui()) ScaleOut(u->TutInfoBar);
    // Saved before the ten seconds of free play and the zoom demonstration. A player who leaves
    // during either has still played the tutorial as far as the settings are concerned.
    GetEngine().Settings().SetInt(LaunchPrefKeys::TutorialPlayed, 1);
    GetEngine().Settings().Save();
    eng::LogInfo("LevelManagerTrove: first-level tutorial played");
    co_await eng::Wait(10.f);
    // 8
    CamMovementToInitialPos();
    co_await eng::Wait(1.25f);
    // 9: the pinch-zoom demonstration.
    eng::Camera* view = nullptr;
    if (eng::TouchCamera* cam = TouchCam()) view = cam->GetGameObject().GetComponent<eng::Camera>();
    if (UIManagerTrove* u = ui())
        if (eng::GameObject* zoom = Get(u->zoomTutorialPanel)) {
            // A child of an inactive parent is not shown, so the parent goes on first. Step 13
            // switches both off again.
            if (eng::GameObject* parent = zoom->Parent()) parent->SetActive(true);
            zoom->SetActive(true);
            if (auto* anim = zoom->GetComponent<eng::ui::Animator>()) anim->SetTrigger("ZoomIn");
        }
    // Touch stays off until step 11, while the tweens drive the camera's size, so that a finger on
    // the screen does not work against them.
    SetTouchInput(false);
    // The zoom takes 1.5 s and the wait 2 s, so the near view holds for half a second and this
    // tween is over before the next one starts on the same size.
    if (view) eng::tween::OrthoSize(*view, kTutorialCloseZoom, 1.5f).SetEase(eng::Ease::InQuad);
    co_await eng::Wait(2.f);
    // 10
    if (UIManagerTrove* u = ui())
        if (eng::GameObject* zoom = Get(u->zoomTutorialPanel))
            if (auto* anim = zoom->GetComponent<eng::ui::Animator>()) anim->SetTrigger("ZoomOut");
    if (eng::TouchCamera* cam = TouchCam()) view = cam->GetGameObject().GetComponent<eng::Camera>();
    // This tween and the wait after it both last 1.5 s. The area's limits and touch come back only
    // once the view has reached the far size.
    if (view) eng::tween::OrthoSize(*view, kTutorialFarZoom, 1.5f).SetEase(eng::Ease::InQuad);
    co_await eng::Wait(1.5f);
    // 11
    camLimits();
    SetTouchInput(true);
    co_await eng::Wait(2.1f);
    // 12
    if (UIManagerTrove* u = ui())
        for (const auto* part :
             {&u->zoomTutorialInfoImage, &u->zoomTutorialLeftHand, &u->zoomTutorialRightHand})
            if (eng::GameObject* o = Get(*part)) {
                // The parts shrink in 0.5 s while their fade is set for 1 s. The wait below covers
                // the longer of the two before the panel goes off.
                eng::tween::Scale(*o, 0.f, 0.5f).SetEase(eng::Ease::OutQuad);
                FadeOut(*o, 1.f, eng::Ease::OutQuad);
            }
    co_await eng::Wait(1.f);
    // 13
    if (UIManagerTrove* u = ui()) {
        if (eng::GameObject* zoom = Get(u->zoomTutorialPanel)) {
            zoom->SetActive(false);
            if (eng::GameObject* parent = zoom->Parent()) parent->SetActive(false);
        }
        Interactable(u->MagnifyBtn, true);
        Interactable(u->CompasBtn, true);
        Interactable(u->HomeBtnInGP, true);
    }
    showBannerDelayed();
}

// Starts the chest sequence once enough objects have been found on level number 0. With a
// threshold of 5, the fourth find returns early and the fifth starts it. The saved flag is written
// only in the compass part, so during the chest part it is the IsRunning check that keeps further
// finds from starting a second one.
void LevelManagerTrove::SetPowerupTutorialOnItemCollection() {
    eng::Engine& engine = GetEngine();
    if (play::LevelNumber(engine) != 0) return;
    if (totalHiddenObjectsFound < static_cast<int>(FirebaseManager::getTreasureBoxValue())) return;
    if (ReadSavedFlag(engine.Settings(), PlayerPrefKeys::CompassTutorail)) return;
    if (engine.GetRoutines().IsRunning(chest_)) return;
    KeepTutorialPoses();
    chest_ = StartCoroutine(ChestTutorial());
}

// The chest shakes, flies to its place while growing, opens, shows two rewards and fades, and the
// rewards fly to their buttons. These rewards are only pictures: the counts are stored in
// CompassTutorial. A run cut short before then has granted nothing and left the saved flag unset,
// so a later find can start it again.
eng::Routine LevelManagerTrove::ChestTutorial() {
    auto ui = [] { return UIManagerTrove::instance; };
    Events::DoFireOnGameTreasureBoxEnabled();
    if (GameManager* gm = GameManager::instance) gm->isChestTutorialPlaying = true;
    eng::LogInfo("LevelManagerTrove: chest tutorial");
    co_await eng::Wait(1.25f);
    // 3
    if (UIManagerTrove* u = ui()) {
        Show(u->itemCollectionBarConfetti, true);
        if (eng::GameObject* chest = Get(u->treasureBoxImage)) {
            chest->SetActive(true);
            // The shake lasts 0.25 s of the 0.5 s wait, so the chest is at rest before it starts
            // to fly.
            ShakeRotation(*chest, 50.f, 0.25f, 10).SetEase(eng::Ease::OutBack);
        }
    }
    co_await eng::Wait(0.5f);
    // 4
    if (UIManagerTrove* u = ui()) {
        if (eng::GameObject* overlay = Get(u->bgOverlay)) {
            overlay->SetActive(true);
            FadeIn(*overlay, 1.5f, eng::Ease::OutQuad);
        }
        eng::GameObject* chest = Get(u->treasureBoxImage);
        if (eng::GameObject* final = Get(u->treasureBoxFinalPos); chest && final)
            MoveOnScreen(*chest, *final, 1.2f).SetEase(eng::Ease::InOutQuad);
        if (SoundsManager* s = Sounds()) s->PlayChestAppearSound();
        if (chest)
            eng::tween::Scale(*chest, 6.f, 1.f)
                .SetEase(eng::Ease::OutBack)
                .OnComplete([glowHandle = u->treasureBgGlow] {
                    // The glow starts when the chest has finished growing, 1 s into a wait of 1.5
                    // s, and takes 1 s itself. It is therefore still spreading when the chest
                    // opens. Its scale goes to 0 in the same call that switches it on, so it does
                    // not flash up at full size.
                    if (eng::GameObject* glow = glowHandle.Resolve()) {
                        glow->SetActive(true);
                        glow->GetTransform().SetLocalScale(0.f);
                        eng::tween::Scale(*glow, 1.f, 1.f).SetEase(eng::Ease::OutBack);
                    }
                });
        Show(u->itemCollectionBarConfetti, false);
    }
    co_await eng::Wait(1.5f);
    // 5: it opens.
    if (UIManagerTrove* u = ui()) {
        Show(u->confettiBlastTreasureBox, true);
        if (SoundsManager* s = Sounds()) s->PlayChestOpenSound();
        if (eng::GameObject* chest = Get(u->treasureBoxImage)) {
            // Only the picture changes, on the same object. The closed sprite comes back through
            // the pose kept by PoseOf.
            if (auto* image = chest->GetComponent<eng::ui::Image>()) image->sprite = u->openTreasureSprite;
            eng::tween::PunchScale(*chest, {6.6f, 6.6f}, 0.25f, 10, 1.f);
        }
    }
    co_await eng::Wait(0.25f);
    // 6, 7: the two rewards.
    for (int i = 0; i < 2; ++i) {
        // The first pass shows the compass reward, the second the magnifier. The second appears
        // 0.75 s after the first, then both stay for 2 s.
        if (UIManagerTrove* u = ui())
            if (eng::GameObject* reward = Get(i == 0 ? u->campasReward : u->magnifierReward)) {
                reward->SetActive(true);
                reward->GetTransform().SetLocalScale(0.f);
                if (SoundsManager* s = Sounds()) s->PlayItemAppearSound();
                eng::tween::Scale(*reward, 2.f, 0.5f).SetEase(eng::Ease::OutBack);
            }
        co_await eng::Wait(i == 0 ? 0.75f : 2.f);
    }
    // 8: the chest goes.
    if (UIManagerTrove* u = ui())
        if (eng::GameObject* chest = Get(u->treasureBoxImage)) {
            FadeOut(*chest, 1.f, eng::Ease::Linear);
            // The shrink outlasts the steps that follow. Counting from here, the rewards take off
            // at 0.25 s and 0.5 s, the second lands at 1 s and the compass tutorial starts then,
            // while the chest is switched off only at 1.5 s. The one-second fade has made it
            // invisible by the time the overlay goes.
            eng::tween::Scale(*chest, 0.5f, 1.5f)
                .SetEase(eng::Ease::InBack)
                .OnComplete([h = eng::Handle<eng::GameObject>(chest)] {
                    UIManagerTrove* u2 = UIManagerTrove::instance;
                    eng::GameObject* g = h.Resolve();
                    if (!u2 || !g) return;
                    if (auto* image = g->GetComponent<eng::ui::Image>())
                        image->sprite = u2->openTreasureSprite;
                    g->SetActive(false);
                });
        }
    co_await eng::Wait(0.25f);
    // 9, 10: the rewards fly to their buttons.
    for (int i = 0; i < 2; ++i) {
        if (UIManagerTrove* u = ui()) {
            if (i == 0) Show(u->treasureBgGlow, false);
            eng::GameObject* reward = Get(i == 0 ? u->campasReward : u->magnifierReward);
            eng::GameObject* final = Get(i == 0 ? u->campasRewardFinalPos : u->magnifierRewardFinalPos);
            // Without its marker a reward has nowhere to fly, so it gets neither the flight nor
            // the switching off that comes at its end.
            if (reward && final) {
                eng::tween::Scale(*reward, 1.f, 0.5f).SetEase(eng::Ease::OutBack);
                MoveOnScreen(*reward, *final, 0.5f)
                    .SetEase(eng::Ease::InBack)
                    .OnComplete([h = eng::Handle<eng::GameObject>(reward)] {
                        if (eng::GameObject* g = h.Resolve()) g->SetActive(false);
                        if (SoundsManager* s = Sounds()) s->PlayItemCollectSound();
                    });
            }
            if (i == 1) Show(u->confettiBlastTreasureBox, false);
        }
        // A flight takes 0.5 s. The first wait is half of that, so the two flights overlap, and
        // the second is a full flight, so both are due to land before the overlay goes.
        co_await eng::Wait(i == 0 ? 0.25f : 0.5f);
    }
    // 11
    if (UIManagerTrove* u = ui()) Show(u->bgOverlay, false);
    PlayCompassTutorial();
}

// Keeps the poses itself, so it can also be started without the chest part. After the chest part
// that call changes nothing, as the list is already filled.
void LevelManagerTrove::PlayCompassTutorial() {
    KeepTutorialPoses();
    StopCoroutine(compassTutorial_);
    compassTutorial_ = StartCoroutine(CompassTutorial());
}

// Brings up the panel with a copy of the compass button, stores the reward, then pops in the hand
// and the text one second apart. The panel is still up when the routine ends; TutorialPlayedDone
// is what takes it down.
eng::Routine LevelManagerTrove::CompassTutorial() {
    auto ui = [] { return UIManagerTrove::instance; };
    if (UIManagerTrove* u = ui())
        if (eng::GameObject* bg = Get(u->CompassTutPanel.panelBg)) {
            bg->SetActive(true);
            FadeIn(*bg, 0.5f, eng::Ease::InQuad);
        }
    co_await eng::Wait(0.15f);
    if (UIManagerTrove* u = ui())
        if (eng::GameObject* button = Get(u->CompassTutPanel.compasButton)) {
            // Over the level's own compass button, with the hand pointing at it.
            if (eng::GameObject* real = Get(u->CompasBtn)) {
                const glm::vec2 at = eng::ui::RectOf(*real).ScreenPosition();
                eng::ui::RectOf(*button).SetScreenPosition(at);
                // The hand sits 170 to the left of the button on screen: a button at x = 900 puts
                // it at 730, at the same height. It is placed now but switched on only later.
                if (eng::GameObject* hand = Get(u->CompassTutPanel.compasHand))
                    eng::ui::RectOf(*hand).SetScreenPosition(at - glm::vec2{170.f, 0.f});
            }
            button->SetActive(true);
            button->GetTransform().SetLocalScale(0.f);
            eng::tween::Scale(*button, 1.f, 0.25f);
        }
    eng::SettingsStore& store = GetEngine().Settings();
    const eng::CommitUnit reward(store);
    // The flag and the two counts are stored before the hand and the text appear, so leaving
    // during the one-second waits below does not lose the reward. The flag also stops
    // SetPowerupTutorialOnItemCollection from starting the chest again.
    store.SetInt(PlayerPrefKeys::CompassTutorail, 1);
    SetPowerUpCount(GetEngine(), PlayerPrefKeys::compass, 2);
    SetPowerUpCount(GetEngine(), PlayerPrefKeys::magnifier, 1);
    store.Save();
    if (UIManagerTrove* u = ui()) u->ShowPowerUpButtons(true);
    co_await eng::Wait(1.f);
    if (UIManagerTrove* u = ui())
        if (eng::GameObject* hand = Get(u->CompassTutPanel.compasHand)) {
            hand->SetActive(true);
            hand->GetTransform().SetLocalScale(0.f);
            eng::tween::Scale(*hand, 0.65f, 0.25f);
        }
    co_await eng::Wait(1.f);
    if (UIManagerTrove* u = ui())
        if (eng::GameObject* info = Get(u->CompassTutPanel.compasInfo)) {
            info->SetActive(true);
            info->GetTransform().SetLocalScale(0.f);
            eng::tween::Scale(*info, 1.f, 0.25f);
        }
    // Cleared here and not in the chest routine, so the flag covers both sequences from the
    // chest's first step to the last pop of the compass panel.
    if (GameManager* gm = GameManager::instance) gm->isChestTutorialPlaying = false;
}

// Stores the same flag value as CompassTutorial, so the second write changes nothing when that
// routine has already got so far.
void LevelManagerTrove::TutorialPlayedDone() {
    if (UIManagerTrove* u = UIManagerTrove::instance) Show(u->CompassTutPanel.panelBg, false);
    eng::SettingsStore& store = GetEngine().Settings();
    store.SetInt(PlayerPrefKeys::CompassTutorail, 1);
    store.Save();
}

}  // namespace trove
