/*
 * Turns the game's events into dialog switches and bar slides. Awake puts both bars off screen,
 * and Start slides them in and subscribes one method to each event of the game manager, the
 * game-over manager and the level-complete manager. From then on those events drive the Set...
 * methods, and the subscriptions are dropped on destruction. Both bars share one slide routine,
 * with a tween reference each, so that a new slide replaces the old one.
 */
#include "game/play/UIManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/play/GameOverManager.h"
#include "game/play/LevelCompleteManager.h"

namespace trove {

namespace {

void Show(const eng::Handle<eng::GameObject>& object, bool on) {
    if (eng::GameObject* o = object.Resolve()) o->SetActive(on);
}

// Calls `method` on the manager when it still exists.
auto Call(eng::Handle<UIManager> ui, void (UIManager::*method)()) {
    // The closure holds a handle, not a pointer, so an event that fires after the manager has gone
    // does nothing.
    return [ui, method] {
        if (UIManager* m = ui.Resolve()) (m->*method)();
    };
}

}  // namespace

void UIManager::Awake() {
    instance = this;
    // Zero seconds places the bars at once, so they are already off screen when Start slides them
    // in.
    AnimateCoinTextParent(kBarHidden, 0.f, eng::Ease::Linear);
    AnimateGamePlayLevelNumber(kBarHidden, 0.f, eng::Ease::Linear);
}

void UIManager::Start() {
    AnimateCoinTextParent(kBarShown, kBarSeconds, eng::Ease::Linear);
    AnimateGamePlayLevelNumber(kBarShown, kBarSeconds, eng::Ease::Linear);

    GameManager* gm = GameManager::instance;
    if (!gm) {
        eng::LogWarn("UIManager: no GameManager; the dialogs will not follow the game");
        return;
    }
    const eng::Handle<UIManager> self(this);
    startId_ = gm->gameStarFuncEvent.Add(Call(self, &UIManager::SetGameStartUI));
    resetId_ = gm->gameResetFuncEvent.Add(Call(self, &UIManager::SetGameResetUI));
    // Either of these two managers may be missing. Its dialog then stays unsubscribed, while the
    // others still work.
    if (GameOverManager* over = gm->gameOverManager.Resolve())
        overId_ = over->gameOverFuncEvent.Add(Call(self, &UIManager::SetGameOverUI));
    if (LevelCompleteManager* complete = gm->levelCompleteManager.Resolve())
        completeId_ = complete->levelCompleteFuncEvent.Add(Call(self, &UIManager::SetLevelCompleteUI));
    subscribed_ = true;
    // A first run starts its level before this subscribes (the game manager starts first).
    if (gm->IsGamePlayState()) SetGameStartUI();
}

void UIManager::OnDisable() {
    levelBar_.Pause();
    coinBar_.Pause();
}

void UIManager::OnDestroy() {
    Unsubscribe();
    if (instance == this) instance = nullptr;
}

// Does its work once at most, and only if Start got as far as subscribing. The publishers are
// looked up again, since any of them may have gone first, and its subscriptions need no removal
// then.
void UIManager::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    gm->gameStarFuncEvent.Remove(startId_);
    gm->gameResetFuncEvent.Remove(resetId_);
    if (GameOverManager* over = gm->gameOverManager.Resolve()) over->gameOverFuncEvent.Remove(overId_);
    if (LevelCompleteManager* complete = gm->levelCompleteManager.Resolve())
        complete->levelCompleteFuncEvent.Remove(completeId_);
}

void UIManager::SetGameStartUI() {
    // Undoes any slowed or stopped clock left from before, as the level has to start at normal
    // speed.
    GetEngine().GetTime().SetTimeScale(1.f);
    Show(MainMenuDialogue, false);
    Show(GamePlayDialogue, true);
}

void UIManager::SetGameResetUI() {
    Show(MainMenuDialogue, true);
    Show(GamePlayDialogue, false);
    Show(GameOverDialogueSP, false);
    Show(GameOverDialogueHard, false);
    Show(LevelCompleteDialogue, false);
    AnimateGamePlayLevelNumber(kBarShown, kBarSeconds, eng::Ease::Linear);
}

void UIManager::SetLevelCompleteUI() {
    Show(LevelCompleteDialogue, true);
    Show(MainMenuDialogue, false);
    Show(GamePlayDialogue, false);
    AnimateGamePlayLevelNumber(kBarHidden, kBarSeconds, eng::Ease::Linear);
}

void UIManager::SetGameOverUI() {
    const GameManager* gm = GameManager::instance;
    // Without a game manager the mode counts as Regular, which opens neither game-over dialog. The
    // rest of the screen still changes.
    const GameMode mode = gm ? gm->gamemode : GameMode::Regular;
    if (mode == GameMode::Ch_Hard) Show(GameOverDialogueHard, true);
    if (mode == GameMode::CH_Special) Show(GameOverDialogueSP, true);
    Show(MainMenuDialogue, false);
    Show(GamePlayDialogue, false);
    AnimateGamePlayLevelNumber(kBarHidden, kBarSeconds, eng::Ease::Linear);
    AnimateCoinTextParent(kBarHidden, kBarSeconds, eng::Ease::Linear);
}

void UIManager::SetNextFromLevelCompleteForAllModes() {
    Show(MainMenuDialogue, false);
    Show(GamePlayDialogue, false);
    Show(LevelCompleteDialogue, false);
    Show(GameOverDialogueSP, false);
    Show(GameOverDialogueHard, false);
}

void UIManager::AnimateGamePlayLevelNumber(float Ypos, float speed, eng::Ease ease) {
    Slide(GamePlayLevelNumberParent.Resolve(), levelBar_, Ypos, speed, ease);
}

void UIManager::AnimateCoinTextParent(float Ypos, float speed, eng::Ease ease) {
    Slide(CoinTextParent.Resolve(), coinBar_, Ypos, speed, ease);
}

// The slide under way is dropped rather than left paused, so stopped slides do not pile up.
void UIManager::Slide(eng::ui::RectTransform* bar, eng::TweenRef& tween, float y, float seconds,
                      eng::Ease ease) {
    // Comes before the null check, so an old slide is dropped even when the bar no longer exists.
    tween.Kill();
    if (!bar) return;
    // Written straight to the bar, so the new position holds as soon as the call returns and no
    // tween is started.
    if (seconds <= 0.f) {
        bar->anchoredPosition.y = y;
        return;
    }
    // The present x is passed as the target x, so the bar moves only up or down.
    tween = eng::tween::AnchoredMove(*bar, {bar->anchoredPosition.x, y}, seconds).SetEase(ease);
}

}  // namespace trove
