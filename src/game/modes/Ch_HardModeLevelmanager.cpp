/*
 * Runs the hard challenge on top of the shared challenge flow. SetlevelByCount_Ch_Hard loads the
 * level at once and brings up the info panel after a delay, with the home, magnifier and compass
 * buttons off in the meantime. StartLevelBtnClciked turns them back on and hides the panel.
 * Countdown is not overridden, so the panel shows its no-limit text. MissOutBtn leaves for the
 * list.
 */
#include "game/modes/Ch_HardModeLevelmanager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/play/Events.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"

namespace trove {

namespace {

constexpr float kInfoPanelDelay = 1.f;

void SetActive(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}

void SetInteractable(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve())
        if (auto* button = o->GetComponent<eng::ui::Button>()) button->interactable = on;
}

void ShowIconList(UIManagerTrove& ui, bool on) {
    if (eng::ui::ScrollRect* list = ui.scrollRect.Resolve()) list->GetGameObject().SetActive(on);
}

}  // namespace

Ch_HardModeLevelmanager::Ch_HardModeLevelmanager()
    : Ch_ChallengeLevelManager(GameMode::Ch_Hard, PlayerPrefKeys::Ch_Hard_MaxPlayed, "CHHR_LVL",
                               kHardLevelsSection) {}

void Ch_HardModeLevelmanager::Start() {
    Instance = this;
    // The callback captures a raw `this`, so the id must be kept and removed in OnDestroy. The
    // Instance test keeps a replaced manager from touching its buttons.
    completedId_ = Events::ChallengeLevelCompleted.Add([this](GameMode mode) {
        if (mode == GameMode::Ch_Hard && Instance == this) CheckLock_Hard();
    });
    StartManager();
}

void Ch_HardModeLevelmanager::OnDestroy() {
    Events::ChallengeLevelCompleted.Remove(completedId_);
    // Cleared only if it still points here, since a newer manager may have taken it over.
    if (Instance == this) Instance = nullptr;
}

void Ch_HardModeLevelmanager::SetlevelByCount_Ch_Hard(int LvlNum) {
    GameManager* game = GameManager::instance;
    // The mode must be set before the level starts, as OnTimeCompleted compares it with this
    // manager's own.
    if (game) game->gamemode = GameMode::Ch_Hard;
    CurrentLevelNum = LvlNum;
    UIManagerTrove* ui = UIManagerTrove::instance;
    if (ui) {
        FillImage = ui->Ch_TimerFillbarSide;
        TimerText = ui->Ch_TimerTextSide;
        SetActive(ui->Ch_HardParent, false);
        ShowIconList(*ui, false);
    }
    SubscribeToTimer();
    HideHomeForLevel();
    if (ui) SetActive(ui->Ch_SpParent, false);
    SetlevelByCount_LevelManager_Simple(LvlNum);
    RebindStartButton();
    StartCoroutine(After(kInfoPanelDelay, &Ch_ChallengeLevelManager::ShowInfoPanel));
    if (ui) {
        // These stay off until StartLevelBtnClciked, so the player cannot go home or use a
        // power-up while the panel covers the level.
        SetActive(ui->HomeBtnInGP, false);
        SetInteractable(ui->MagnifyBtn, false);
        SetInteractable(ui->CompasBtn, false);
    }
}

void Ch_HardModeLevelmanager::StartLevelBtnClciked() {
    if (UIManagerTrove* ui = UIManagerTrove::instance) {
        ShowIconList(*ui, true);
        SetActive(ui->HomeBtnInGP, true);
        SetInteractable(ui->MagnifyBtn, true);
        SetInteractable(ui->CompasBtn, true);
    }
    HideInfoPanel();
    GetEngine().GetTime().SetTimeScale(1.f);
}

void Ch_HardModeLevelmanager::MissOutBtn() {
    LeaveToList();
    // The hard miss-out keeps the usual pause between interstitials.
    const auto& show = LevelManagerTrove::adsLayer.showInterstitial;
    // All three conditions must hold: an ads layer, a running level manager, and enough time since
    // the last ad. Otherwise the player simply returns without one.
    if (LevelManagerTrove* run = LevelManagerTrove::instance; show && run && run->isDealayCompleteForAds())
        show(kDefaultPlacement);
    LogMissOut();
}

}  // namespace trove
