#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Signal.h"

namespace trove {

// Turns a lost timed level into the game-over state after a delay, unless the level already ended,
// and tells the UI to show the mode's game-over dialog. One at a time: a new call replaces the one
// waiting.
class GameOverManager final : public eng::Component {
    TROVE_COMPONENT(GameOverManager)

  public:
    using GameOverFunc = eng::Signal<>;

    GameOverFunc gameOverFuncEvent;
    eng::RoutineHandle GameOverCor;

    // Seconds the routine waits past `time` before acting.
    static constexpr float kGrace = 1.f;

    // Ends the level as lost `time` + 1 seconds from now.
    void GameOver(float time);

  private:
    eng::Routine DelayGameOver(float time);
};

}  // namespace trove
