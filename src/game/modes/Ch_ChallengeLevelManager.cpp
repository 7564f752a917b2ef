/*
 * Carries a challenge level from its list button to its end, for the modes that derive from it.
 * StartManager decides which buttons are open. A derived level start sets the game mode and
 * CurrentLevelNum, subscribes to the timer, hides the home screen, loads the level, takes over the
 * start button and later shows the info panel. When the timer ends, OnTimeCompleted opens the fail
 * panel, from which a rewarded video leads back into play and LeaveToList back to the list. The
 * mode and the play state held by GameManager must be set first, because OnTimeCompleted ignores
 * the timer without them.
 */
#include "game/modes/Ch_ChallengeLevelManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/GameManager.h"
#include "game/core/SavedNumbers.h"
#include "game/economy/DailyRewardManager.h"
#include "game/modes/Ch_Button.h"
#include "game/modes/Ch_ChallengeTab.h"
#include "game/modes/Ch_InfoPanel.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/TimerCompass.h"
#include "game/play/TimerManager.h"
#include "game/play/UIManager.h"
#include "game/play/UIManagerTrove.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace trove {

namespace {

void SetActive(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}

}  // namespace

// The whole text must be one plain decimal. The leading digit check turns away signs, "inf" and
// "nan", which from_chars could otherwise accept. The fixed format leaves an exponent unread, so
// "1e5" stops at the "e" and "1.0.0" at its second dot; both fail the `end != last` test.
std::optional<double> VersionNumber(std::string_view version) {
    const char* first = version.data();
    const char* last = first + version.size();
    if (first == last || !std::isdigit(static_cast<unsigned char>(*first))) return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

ChallengeLock ChooseChallengeLock(bool isTesting, std::optional<double> version, double testingVersion,
                                  bool challengeModeLocked) {
    // The comparison is exact on purpose: "1.2" and "1.20" read as the same number, while 1.21
    // does not match 1.2. An empty version falls through to the lock flag.
    if (isTesting && version && *version == testingVersion) return ChallengeLock::AllOpen;
    return challengeModeLocked ? ChallengeLock::ByMaxPlayed : ChallengeLock::AsAuthored;
}

// `levelsSection` is kept as a bare pointer, so it must outlive the manager; the derived classes
// pass string constants. The other two strings are moved into members.
Ch_ChallengeLevelManager::Ch_ChallengeLevelManager(GameMode mode, std::string maxPlayedKey,
                                                   std::string eventStem, const char* levelsSection)
    : mode_(mode),
      maxPlayedKey_(std::move(maxPlayedKey)),
      eventStem_(std::move(eventStem)),
      levelsSection_(levelsSection) {}

void Ch_ChallengeLevelManager::ReadLevelLists() {
    if (!UI) UI = UIManagerTrove::instance;
    // Lists that were set beforehand win, and the file is read only when there are none.
    if (withCloudsLevelsPath.empty()) LoadLevelPaths("config/levels.json", levelsSection_);
}

void Ch_ChallengeLevelManager::StartManager() {
    eng::Engine& engine = GetEngine();
    eng::SettingsStore& store = engine.Settings();
    // A player without a saved count gets 1, so ApplyLock opens the first button instead of none.
    // An existing count is left alone.
    if (!store.HasKey(maxPlayedKey_)) {
        store.SetInt(maxPlayedKey_, 1);
        store.Save();
    }
    const std::string text = engine.GetPlatform().ApplicationVersion();
    const std::optional<double> version = VersionNumber(text);
    if (version)
        eng::LogInfo("{}: application version {} reads as {}", TypeName(), text, *version);
    else
        eng::LogWarn("{}: application version '{}' is not a number; this is not a testing build", TypeName(),
                     text);
    switch (ChooseChallengeLock(FirebaseManager::IsTesting(), version,
                                FirebaseManager::getTestingAppVersionValue(),
                                FirebaseManager::IsChallengeModeLocked())) {
        case ChallengeLock::AllOpen:
            ApplyLockTesting();
            break;
        case ChallengeLock::ByMaxPlayed:
            ApplyLock();
            break;
        case ChallengeLock::AsAuthored:
            break;
    }
}

void Ch_ChallengeLevelManager::ApplyLock() {
    const int stored = ReadSaved(GetEngine().Settings(), maxPlayedKey_, savedrange::UnlockedCount);
    // The clamp happens on the signed value, before the cast, since a negative count would
    // otherwise become a huge index. With 5 buttons, a stored 3 opens indices 0 to 2, a stored 12
    // opens all five, and an empty list gives 0.
    const size_t open = static_cast<size_t>(std::clamp(stored, 0, static_cast<int>(LevelsBtn.size())));
    // Locking the whole list first makes the result depend on the count alone, whatever state the
    // buttons were in before.
    for (const eng::Handle<Ch_Button>& handle : LevelsBtn)
        if (Ch_Button* button = handle.Resolve()) button->LockLevel();
    for (size_t i = 0; i < open; ++i)
        if (Ch_Button* button = LevelsBtn[i].Resolve()) button->UnLockLevel();
}

void Ch_ChallengeLevelManager::ApplyLockTesting() {
    for (const eng::Handle<Ch_Button>& handle : LevelsBtn)
        if (Ch_Button* button = handle.Resolve()) button->UnLockLevel();
    ApplyLock();
}

TimerManager* Ch_ChallengeLevelManager::Timer() const {
    // The handle set on this manager takes precedence over the shared instance; the result can
    // still be null, so callers test it.
    if (TimerManager* timer = timerManager.Resolve()) return timer;
    return TimerManager::instance;
}

float Ch_ChallengeLevelManager::TimeLimit(int level) const {
    // The sign is tested before the cast to size_t. With limits {90, 120}, level 1 gets 120 from
    // its own entry, while level 5 and level -1 both get 120 from the last one. An empty list
    // gives 60.
    if (level >= 0 && static_cast<size_t>(level) < totalTime.size())
        return totalTime[static_cast<size_t>(level)];
    const float fallback = totalTime.empty() ? 60.f : totalTime.back();
    eng::LogWarn("{}: no time limit for level {} ({} authored); using {} s", TypeName(), level,
                 totalTime.size(), fallback);
    return fallback;
}

void Ch_ChallengeLevelManager::SubscribeToTimer() {
    TimerManager* timer = Timer();
    if (!timer) {
        eng::LogWarn("{}: no level timer in the scene; the time-out offer cannot come", TypeName());
        return;
    }
    // The callback holds a handle instead of `this`, because the timer may fire after this manager
    // is gone; Resolve then yields null and nothing runs.
    timer->OnTimerEnded.Add([handle = eng::Handle<Ch_ChallengeLevelManager>(this)] {
        if (Ch_ChallengeLevelManager* self = handle.Resolve()) self->OnTimeCompleted();
    });
}

void Ch_ChallengeLevelManager::RebindStartButton() {
    UIManagerTrove* ui = UIManagerTrove::instance;
    eng::ui::Button* start = ui ? ui->infoPanelStartButton.Resolve() : nullptr;
    if (!start) {
        eng::LogWarn("{}: the info panel has no start button", TypeName());
        return;
    }
    // The start button is shared between the modes, so earlier listeners must go. Otherwise one
    // press would also run the other mode's start, or this one's several times over.
    start->onClick.RemoveAll();
    start->onClick.Add([handle = eng::Handle<Ch_ChallengeLevelManager>(this)] {
        if (Ch_ChallengeLevelManager* self = handle.Resolve()) self->StartLevelBtnClciked();
    });
}

void Ch_ChallengeLevelManager::HideHomeForLevel() {
    if (GameManager* game = GameManager::instance) {
        // The play state set here is what OnTimeCompleted and the special manager's delayed load
        // test later, so it has to be in place before either can run. The caller has already set
        // `gamemode`.
        game->SetGamePlayState();
        game->CurrentLevelManager = this;
    }
    if (UIManagerTrove* ui = UIManagerTrove::instance) {
        SetActive(ui->Appericiatepanel, false);
        SetActive(ui->HomeUIPanels, false);
        SetActive(ui->lowerBar_Buttons, false);
    }
    if (UIManager* dialogs = UIManager::instance) dialogs->SetGameStartUI();
    ShowLoadingCover();
}

void Ch_ChallengeLevelManager::ShowInfoPanel() {
    // A level that could not be loaded keeps its cover and message; there is nothing to start.
    if (!LoadFault().empty()) {
        eng::LogWarn("{}: level {} did not load ({}); no info panel", TypeName(), CurrentLevelNum,
                     LoadFault());
        return;
    }
    if (UIManagerTrove* ui = UIManagerTrove::instance)
        if (SpecialLevelInfoPanel* panel = ui->Ch_SpInfoPanel.Resolve()) {
            // The time line is written before the panel becomes visible, so it does not appear
            // with the previous level's text.
            panel->ShowTimeLimit(Countdown());
            panel->GetGameObject().SetActive(true);
        }
}

void Ch_ChallengeLevelManager::OnTimeCompleted() {
    GameManager* game = GameManager::instance;
    // The timer is shared, so its end can reach a manager whose mode is not being played, or
    // arrive once the player is back on the menu. Both cases stop here.
    if (!game || !game->IsGamePlayState() || game->gamemode != mode_) return;
    OfferTimeByVideo();
    if (TimerCompass* compass = TimerCompass::instance) compass->StopCompass();
}

void Ch_ChallengeLevelManager::OfferTimeByVideo() {
    SetActive(FailPanel, true);
    SetActive(TimeOfferFrame, true);
    SetActive(PlayVideoFrame, false);
}

void Ch_ChallengeLevelManager::ProceedToPlayRewBtnClicked() {
    SetActive(TimeOfferFrame, false);
    SetActive(PlayVideoFrame, true);
}

void Ch_ChallengeLevelManager::PlayRewBtnClicked() {
    // The function object may be empty, hence the test before the call.
    const auto& show = LevelManagerTrove::adsLayer.showRewarded;
    if (!show) {
        eng::LogInfo("{}: no ads layer; no video to grant more time", TypeName());
        return;
    }
    show(kDefaultPlacement, fmt::format("{} s more time", rewardedTime),
         [handle = eng::Handle<Ch_ChallengeLevelManager>(this)] {
             if (Ch_ChallengeLevelManager* self = handle.Resolve()) self->onVideoSucceedCallBack();
         });
}

void Ch_ChallengeLevelManager::onVideoSucceedCallBack() {
    // Normal time scale is restored and the fail panel closed before the timer gets its extra
    // seconds, so the countdown resumes with play visible again.
    GetEngine().GetTime().SetTimeScale(1.f);
    SetActive(TimeOfferFrame, false);
    SetActive(PlayVideoFrame, false);
    SetActive(FailPanel, false);
    if (TimerManager* timer = Timer())
        timer->GrantTimeAndResume(rewardedTime);
    else
        eng::LogWarn("{}: no level timer to grant {} s to", TypeName(), rewardedTime);
    if (DailyRewardManager* missions = DailyRewardManager::Live()) missions->Watch_RewardedAds();
}

// The offer frame is left on inside the hidden panel, so the panel opens at the offer and not at
// the video step.
void Ch_ChallengeLevelManager::ResetFailPanel() {
    SetActive(TimeOfferFrame, true);
    SetActive(PlayVideoFrame, false);
    SetActive(FailPanel, false);
}

void Ch_ChallengeLevelManager::LeaveToList() {
    SetActive(FailPanel, false);
    // The in-level screen goes as it does on the way home, so the home panels are not under it.
    if (UIManager* dialogs = UIManager::instance) dialogs->SetNextFromLevelCompleteForAllModes();
    UIManagerTrove* ui = UIManagerTrove::instance;
    // MainUIPanel is preferred, then the home panels. With neither, an empty handle is passed and
    // SetActive does nothing.
    SetActive(MainUIPanel ? MainUIPanel : ui ? ui->HomeUIPanels : eng::Handle<eng::GameObject>{}, true);
    if (eng::GameObject* parent = LevelParent.Resolve()) GetScene().Destroy(*parent);
    ResetFailPanel();
    if (ui) SetActive(ui->lowerBar_Buttons, true);
    if (TimerManager* timer = Timer()) SetActive(timer->TimerButton, false);
    // Back on the home screen, as the way home leaves it: a late level end must not show there.
    if (GameManager* game = GameManager::instance) game->SetMainMenuState();
    // Comes last, so the challenge tab opens over a home screen that is already restored and in
    // the menu state.
    OpenChallengeTab(mode_);
}

void Ch_ChallengeLevelManager::LogMissOut() const {
    // CurrentLevelNum counts from zero and the event from one: special level 0 logs "CHSP_LVL1_F".
    FirebaseManager::logEvent(eventStem_ + std::to_string(CurrentLevelNum + 1) + "_F");
}

void Ch_ChallengeLevelManager::HideInfoPanel() {
    if (UIManagerTrove* ui = UIManagerTrove::instance)
        if (SpecialLevelInfoPanel* panel = ui->Ch_SpInfoPanel.Resolve())
            panel->GetGameObject().SetActive(false);
}

eng::Routine Ch_ChallengeLevelManager::After(float seconds, void (Ch_ChallengeLevelManager::*then)()) {
    co_await eng::Wait(seconds);
    (this->*then)();
}

}  // namespace trove
