/*
 * Runs the special challenge, whose level load is a coroutine with an interstitial before it.
 * SetlevelByCount_Ch_SP records the mode, number and timer widgets, hides the home screen and
 * starts waitToLoadLevel, which loads the level, rebinds the start button and shows the info
 * panel. The countdown begins only when StartLevelBtnClciked runs, using the number and widgets
 * stored earlier. `load_` holds the pending load, so that a new start or a miss-out can cancel it.
 */
#include "game/modes/Ch_SpLevelManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/play/Events.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/TimerManager.h"
#include "game/play/UIManagerTrove.h"

namespace trove {

namespace {

void SetActive(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}

void ShowInterstitialNow() {
    if (const auto& show = LevelManagerTrove::adsLayer.showInterstitial) show(kDefaultPlacement);
}

}  // namespace

Ch_SpecialLevelManager::Ch_SpecialLevelManager()
    : Ch_ChallengeLevelManager(GameMode::CH_Special, PlayerPrefKeys::Ch_Sp_MaxPlayed, "CHSP_LVL",
                               kSpecialLevelsSection) {}

void Ch_SpecialLevelManager::Start() {
    Instance = this;
    // A raw `this` is captured, so OnDestroy has to remove the callback by its id before the
    // manager goes away.
    completedId_ = Events::ChallengeLevelCompleted.Add([this](GameMode mode) {
        if (mode == GameMode::CH_Special && Instance == this) CheckLock_SP();
    });
    StartManager();
}

void Ch_SpecialLevelManager::OnDestroy() {
    Events::ChallengeLevelCompleted.Remove(completedId_);
    if (Instance == this) Instance = nullptr;
}

void Ch_SpecialLevelManager::SetlevelByCount_Ch_SP(int LvlNum) {
    if (GameManager* game = GameManager::instance) game->gamemode = GameMode::CH_Special;
    UIManagerTrove* ui = UIManagerTrove::instance;
    if (ui) {
        FillImage = ui->Ch_TimerFillbarMain;
        TimerText = ui->Ch_TimerTextmain;
        SetActive(ui->Ch_SpParent, false);
        if (eng::ui::ScrollRect* list = ui->scrollRect.Resolve()) list->GetGameObject().SetActive(false);
    }
    SetActive(FailPanel, false);
    CurrentLevelNum = LvlNum;
    if (ui) SetActive(ui->Ch_HardParent, false);
    SubscribeToTimer();
    HideHomeForLevel();
    // A load still waiting from an earlier start is dropped first; otherwise two coroutines would
    // each show an ad and load a level.
    StopCoroutine(load_);
    load_ = StartCoroutine(waitToLoadLevel(LvlNum));
}

eng::Routine Ch_SpecialLevelManager::waitToLoadLevel(int LvlNum) {
    co_await eng::Wait(kBeforeAd);
    ShowInterstitialNow();
    co_await eng::Wait(kAfterAd);
    // The player may have gone home meanwhile; the level is not wanted then.
    const GameManager* game = GameManager::instance;
    // Checked after both waits and before anything is loaded. HideHomeForLevel set the play state,
    // so finding another state or mode here means the player has moved on.
    if (!game || !game->IsGamePlayState() || game->gamemode != GameMode::CH_Special) {
        eng::LogInfo("Ch_SpecialLevelManager: special level {} no longer wanted; not loaded", LvlNum);
        co_return;
    }
    SetlevelByCount_LevelManager_Simple(LvlNum);
    RebindStartButton();
    co_await eng::Wait(kInfoPanelDelay);
    ShowInfoPanel();
}

void Ch_SpecialLevelManager::StartLevelBtnClciked() {
    UIManagerTrove* ui = UIManagerTrove::instance;
    if (ui) SetActive(ui->Ch_SpParent, true);
    if (TimerManager* timer = Timer()) {
        timer->SetGPPowerNotifs();
        // The limit comes from CurrentLevelNum, set at the level start. FillImage and TimerText
        // are resolved only now and may be null if the widgets are gone.
        timer->StartTimer(TimeLimit(CurrentLevelNum), FillImage.Resolve(), TimerText.Resolve());
    } else {
        eng::LogWarn("Ch_SpecialLevelManager: no level timer; special level {} runs without a countdown",
                     CurrentLevelNum);
    }
    HideInfoPanel();
    GetEngine().GetTime().SetTimeScale(1.f);
}

void Ch_SpecialLevelManager::MissOutBtn() {
    // Must precede LeaveToList, or a load still pending could bring up its level or info panel
    // over the list.
    StopCoroutine(load_);
    LeaveToList();
    // Unlike the hard miss-out, this one does not test the pause between ads.
    ShowInterstitialNow();
    LogMissOut();
}

}  // namespace trove
