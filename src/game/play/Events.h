#pragma once

#include "engine/Signal.h"
#include "game/core/GameState.h"

namespace trove {

// Game-wide notices between a level's pieces that do not know each other. Subscribers add
// themselves while active (Add returns the id Remove takes) and must leave before they go: the
// signals outlive every scene.
class Events {
  public:
    // A treasure box in the level was tapped; the reward panel opens.
    static inline eng::Signal<> TreasureCartClicked;
    // The chest tutorial handed out the first power-ups; the level's treasure boxes show.
    static inline eng::Signal<> InGameTreasureBoxEnabled;
    // The player left a level for the home screen; the level manager serving it takes it down.
    static inline eng::Signal<> LevelLeft;
    // A challenge level of this mode was completed and its "…MaxPlayed" raised; that challenge's
    // list checks its locks again.
    static inline eng::Signal<GameMode> ChallengeLevelCompleted;

    static void DoFireOnClickTreasureCart();
    static void DoFireOnGameTreasureBoxEnabled();
};

}  // namespace trove
