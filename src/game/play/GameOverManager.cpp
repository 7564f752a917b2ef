/*
 * Waits out a delay, then switches the game to its lost state, counts the attempt, notifies the
 * listeners and plays the cue, in that order. The stored routine handle lets a new call cancel the
 * one still waiting.
 */
#include "game/play/GameOverManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/shell/SoundsManager.h"

#include <exception>

namespace trove {

void GameOverManager::GameOver(float time) {
    StopCoroutine(GameOverCor);
    GameOverCor = StartCoroutine(DelayGameOver(time));
}

eng::Routine GameOverManager::DelayGameOver(float time) {
    co_await eng::Wait(time);
    GameManager* gm = GameManager::instance;
    if (!gm || gm->IsGameOverState() || gm->IsLevelCompleteState()) co_return;
    co_await eng::Wait(kGrace);
    // Read again because the manager may have been destroyed while the routine slept.
    gm = GameManager::instance;
    if (!gm) co_return;
    // A step that throws skips the ones after it, but the exception is logged and does not leave
    // the routine.
    try {
        gm->SetGameOverState();
        if (GameData* data = GameData::instance) data->SetLevelAttemptRate(data->GetLevelAttemptRate() + 1);
        gameOverFuncEvent.Invoke();
        cues::GameOver(GetEngine());
    } catch (const std::exception& e) {
        eng::LogError("GameOverManager: game over failed: {}", e.what());
    } catch (...) {
        eng::LogError("GameOverManager: game over failed");
    }
}

}  // namespace trove
