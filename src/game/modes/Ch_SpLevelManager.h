#pragma once

#include "game/modes/Ch_ChallengeLevelManager.h"

namespace trove {

// The special challenge: timed levels that load after an interstitial, wait behind the info panel
// and count down on the main timer bar from the start button on.
class Ch_SpecialLevelManager final : public Ch_ChallengeLevelManager {
    TROVE_COMPONENT(Ch_SpecialLevelManager)

  public:
    static inline Ch_SpecialLevelManager* Instance = nullptr;

    // Game seconds from the level start to the interstitial, and from it to the load.
    static constexpr float kBeforeAd = 1.f;
    static constexpr float kAfterAd = 4.f;
    // Game seconds from the load to the info panel.
    static constexpr float kInfoPanelDelay = 2.f;

    Ch_SpecialLevelManager();

    // Starts special level LvlNum (its level number and editor index).
    void SetlevelByCount_Ch_SP(int LvlNum);
    eng::Routine waitToLoadLevel(int LvlNum);
    // Starts the countdown of the level being played.
    void StartLevelBtnClciked() override;
    // What StartLevelBtnClciked counts down: the level's own limit.
    [[nodiscard]] std::optional<float> Countdown() const override { return TimeLimit(CurrentLevelNum); }
    void CheckLock_SP() { ApplyLock(); }
    void CheckLock_SP_Testing() { ApplyLockTesting(); }
    // Gives up: back to the special list, an interstitial without the ad pause, the "_F" event.
    void MissOutBtn();

  protected:
    void Awake() override { ReadLevelLists(); }
    void Start() override;
    void OnDestroy() override;

  private:
    eng::RoutineHandle load_;
    uint64_t completedId_ = 0;
};

}  // namespace trove
