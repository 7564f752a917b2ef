#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Signal.h"

namespace eng {
class GameObject;
}

namespace trove {

class RandomizeChest;

// Turns "every object found" into the level-complete state once the last find's feedback has had
// time to play, and tells the UI to show the result. A player who left the level meanwhile gets
// nothing. One completion at a time: a new call replaces the one waiting.
class LevelCompleteManager final : public eng::Component {
    TROVE_COMPONENT(LevelCompleteManager)

  public:
    using LevelCompleteFunc = eng::Signal<>;

    LevelCompleteFunc levelCompleteFuncEvent;
    eng::RoutineHandle LevelCompleteCor;
    eng::Handle<RandomizeChest> ChesttoGiven;
    // Where the coin shower bursts from (a UI object); the coins fly into the coin shower's target.
    eng::Handle<eng::GameObject> coinShowerStart;

    // Earns the level's chest now and completes the level `time` seconds from now.
    void LevelComplete(float time);
    // Every completed level earns a chest, which waits for a free slot on the missions tab; a
    // chest already waiting is kept, so a second call for the same level earns nothing more.
    void EarnChest();
    // Drops a completion still waiting to show: it belongs to the level before.
    void CancelPending();

  private:
    eng::Routine DelayLevelComplete(float time);
};

}  // namespace trove
