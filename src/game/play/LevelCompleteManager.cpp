#include "game/play/LevelCompleteManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/Karvex_AppsFlyer.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/economy/ChestManager.h"
#include "game/play/PlayContext.h"
#include "game/shell/CurrencyAnimationHandler.h"
#include "game/shell/SoundsManager.h"

#include <exception>
#include <string>

namespace trove {

void LevelCompleteManager::EarnChest() {
    if (RandomizeChest* chest = ChesttoGiven.Resolve()) chest->ProbabilityCheck();
}

void LevelCompleteManager::CancelPending() {
    StopCoroutine(LevelCompleteCor);
}

void LevelCompleteManager::LevelComplete(float time) {
    // Earned with the completion, in the caller's unit of commit, so a game closed before the
    // result shows keeps it.
    EarnChest();
    StopCoroutine(LevelCompleteCor);
    LevelCompleteCor = StartCoroutine(DelayLevelComplete(time));
    // The attribution event, sent for every call (two completions within the delay send it twice).
    Karvex_AppsFlyer::logEvent("LevelComplete" + std::to_string(play::LevelNumber(GetEngine())));
}

eng::Routine LevelCompleteManager::DelayLevelComplete(float time) {
    co_await eng::Wait(time);
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->IsGamePlayState()) co_return;
    try {
        gm->SetLevelCompleteState();
        if (GameData* data = GameData::instance) data->SetLevelAttemptRate(1);
        levelCompleteFuncEvent.Invoke();
        cues::LevelComplete(GetEngine());
        // No coins are added here: every find has paid its own. The shower only shows them land.
        CurrencyAnimationHandler* shower = CurrencyAnimationHandler::instance;
        eng::GameObject* start = coinShowerStart.Resolve();
        if (shower && start)
            shower->RunGemAnimation(eng::ui::RectOf(*start).ScreenPosition(), {0.f, 0.f}, {1.f, 1.f},
                                    {1.f, 1.f});
    } catch (const std::exception& e) {
        eng::LogError("LevelCompleteManager: level complete failed: {}", e.what());
    } catch (...) {
        eng::LogError("LevelCompleteManager: level complete failed");
    }
}

}  // namespace trove
