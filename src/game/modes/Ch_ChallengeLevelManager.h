#pragma once

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/core/GameState.h"
#include "game/flow/LevelManager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace trove {

class Ch_Button;
class TimerManager;

// Where the challenge managers' level lists are authored (sections of config/levels.json).
inline constexpr const char* kHardLevelsSection = "Ch_HardModeLevelmanager";
inline constexpr const char* kSpecialLevelsSection = "Ch_SpecialLevelManager";
// The placement every challenge ad asks for.
inline constexpr const char* kDefaultPlacement = "Default";

// The application version read as a decimal number ("1.23", "2"); nothing for any other text,
// "1.0.0" included, so such a build is never taken for a testing build.
[[nodiscard]] std::optional<double> VersionNumber(std::string_view version);

// How a challenge list locks its buttons when its manager starts.
enum class ChallengeLock { AsAuthored, ByMaxPlayed, AllOpen };
// A testing build (remote "IsTesting" and an exact match of the version with "TestingAppVersion")
// opens every button; otherwise "IsChallengeModeLocked" applies the saved count. A version that is
// not a number is never a testing build.
[[nodiscard]] ChallengeLock ChooseChallengeLock(bool isTesting, std::optional<double> version,
                                                double testingVersion, bool challengeModeLocked);

// What the hard and the special managers share: the list of level buttons and its lock rule, the
// info panel that covers a level until its start button, and the time-out flow of the fail panel
// (offer of more time -> video -> play on, or miss out back to the list).
class Ch_ChallengeLevelManager : public LevelManager {
  public:
    float rewardedTime = 30.f;     // seconds granted by one rewarded video
    std::vector<float> totalTime;  // per-level limits, seconds, by level number
    eng::Handle<eng::GameObject> FailPanel;
    eng::Handle<eng::GameObject> TimeOfferFrame;
    eng::Handle<eng::GameObject> PlayVideoFrame;
    eng::Handle<eng::GameObject> MainUIPanel;  // shown again on miss-out
    int CurrentLevelNum = 0;
    eng::Handle<eng::ui::Image> FillImage;
    eng::Handle<eng::ui::Text> TimerText;
    eng::Handle<TimerManager> timerManager;  // TimerManager::instance when not set
    eng::Handle<eng::GameObject> InfoPanel;
    std::vector<eng::Handle<Ch_Button>> LevelsBtn;  // in level order

    void ShowInfoPanel();
    // The level timer ran out: the offer, only while this mode's level is being played.
    void OnTimeCompleted();
    void OfferTimeByVideo();
    void ProceedToPlayRewBtnClicked();
    // Asks the ads layer for a rewarded video; without one nothing happens and the panel stays.
    void PlayRewBtnClicked();
    void onVideoSucceedCallBack();
    void LevelStart() {}

    [[nodiscard]] GameMode Mode() const { return mode_; }
    [[nodiscard]] const std::string& MaxPlayedKey() const { return maxPlayedKey_; }
    // The countdown of level `level`: its authored limit, else the last one authored (logged).
    [[nodiscard]] float TimeLimit(int level) const;
    // The countdown the start button sets off for the level being played, if this mode has one.
    [[nodiscard]] virtual std::optional<float> Countdown() const { return std::nullopt; }

  protected:
    Ch_ChallengeLevelManager(GameMode mode, std::string maxPlayedKey, std::string eventStem,
                             const char* levelsSection);

    // Reads the level lists unless they were given already (from Awake).
    void ReadLevelLists();
    // The first frame: the saved count, the version and the lock rule (from Start).
    void StartManager();

    // Locks every button, then opens the first "MaxPlayed" ones.
    void ApplyLock();
    // Every button open.
    void ApplyLockTesting();
    // OnTimeCompleted on the level timer's end; added on every level start, never removed.
    void SubscribeToTimer();
    // The info panel's start button runs this mode's StartLevelBtnClciked alone.
    void RebindStartButton();
    // The home panels, lists and in-level screen a level start hides.
    void HideHomeForLevel();
    // Miss-out: the level goes, the fail panel resets, the challenge tab opens on this mode's list.
    void LeaveToList();
    // The miss-out event of the level being played ("CHHR_LVL3_F").
    void LogMissOut() const;
    void HideInfoPanel();
    [[nodiscard]] TimerManager* Timer() const;
    eng::Routine After(float seconds, void (Ch_ChallengeLevelManager::*then)());
    // The start action of this mode, as the start button calls it.
    virtual void StartLevelBtnClciked() = 0;

  private:
    void ResetFailPanel();

    GameMode mode_;
    std::string maxPlayedKey_;
    std::string eventStem_;
    const char* levelsSection_;
};

}  // namespace trove
