#pragma once

#include "game/modes/Ch_ChallengeLevelManager.h"

namespace trove {

// The hard challenge: its list of level buttons, the level start behind the info panel (home and
// power-up buttons off until the start button), and the time-out flow. The hard start runs no
// countdown of its own.
class Ch_HardModeLevelmanager final : public Ch_ChallengeLevelManager {
    TROVE_COMPONENT(Ch_HardModeLevelmanager)

  public:
    static inline Ch_HardModeLevelmanager* Instance = nullptr;

    Ch_HardModeLevelmanager();

    // Starts hard level LvlNum (its level number and editor index).
    void SetlevelByCount_Ch_Hard(int LvlNum);
    void StartLevelBtnClciked() override;
    void CheckLock_Hard() { ApplyLock(); }
    void CheckLock_Hard_Testing() { ApplyLockTesting(); }
    // Gives up: back to the hard list, an interstitial under the usual ad pause, the "_F" event.
    void MissOutBtn();

  protected:
    void Awake() override { ReadLevelLists(); }
    void Start() override;
    void OnDestroy() override;

  private:
    uint64_t completedId_ = 0;
};

}  // namespace trove
