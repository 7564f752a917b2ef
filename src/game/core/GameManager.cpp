/*
 * Drives the scene's game state and the moves between levels. Start either launches the first
 * level or leaves the home screen state in place; SetGameMode picks a manager and ends in the play
 * state; RetryBtn and NextBtn fire the reset signal and reload the scene. A reload replaces the
 * component, so what must reach the next one travels in static members or in the settings store.
 */
#include "game/core/GameManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/GameData.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/core/SavedNumbers.h"

namespace trove {

namespace {
constexpr const char* kGamePlayScene = "GamePlay";

size_t ManagerIndex(GameMode mode) {
    switch (mode) {
        case GameMode::Premium:
            return 1;
        case GameMode::CH_Special:
            return 2;
        case GameMode::Ch_Hard:
            return 3;
        case GameMode::Regular:
            break;
    }
    // Regular and values outside the enum both end here, which keeps the index inside
    // levelManagers.
    return 0;
}
}  // namespace

void GameManager::Awake() {
    instance = this;
    gameResetFuncEvent.Add([this] { GameReset(); });
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    GetEngine().GetTime().SetTimeScale(1.f);
    if (!ReadSavedFlag(GetEngine().Settings(), LaunchPrefKeys::TutorialPlayed)) StartFirstLevel();
    // StartFirstLevel leaves the state at GamePlay, so a tutorial start sends no event and
    // firstOpen stays false for a later scene's Start.
    if (!firstOpen && IsMainMenuState()) {
        firstOpen = true;
        FirebaseManager::logEvent("MainMenu");
    }
}

// A player who never finished the first level skips the home screen and goes straight into it.
void GameManager::StartFirstLevel() {
    SetGameMode(GameMode::Regular);
    CurrentLevelManager = levelManagers[0];
    if (GameData* data = GameData::instance)
        data->SetLevelNumber(0);
    else
        eng::LogWarn("GameManager: no GameData in the scene; the level number stays as saved");
    bool started = false;
    firstLevelFuncEvent.Invoke(*this, started);
    if (!started)
        eng::LogWarn("GameManager: no regular level manager in the scene; the first level cannot start");
}

void GameManager::SetGameMode(GameMode currentMode) {
    CurrentLevelManager = levelManagers[ManagerIndex(currentMode)];
    GameStart();
}

void GameManager::GameStart() {
    // Listeners run while the old state is still set; GamePlay follows after them.
    if (!gameStarFuncEvent.Empty()) gameStarFuncEvent.Invoke();
    SetGamePlayState();
}

void GameManager::GameReset() {
    SetMainMenuState();
}

void GameManager::RetryBtn() {
    gameResetFuncEvent.Invoke();
    LoadSceneFunction(kGamePlayScene);
}

void GameManager::NextBtn() {
    bool leadsOn = gamemode == GameMode::Regular;
    // Listeners get leadsOn by reference and may clear it, so the static flag is written only
    // afterwards.
    nextBtnFuncEvent.Invoke(leadsOn);
    playFrontierAfterReload = leadsOn;
    frontierRequestedBy = serial_;
    if (GameData* data = GameData::instance) {
        // Lives to the end of this block, so it spans both writes and is gone before the reload is
        // requested.
        const eng::CommitUnit next(GetEngine().Settings());
        data->SetLevelNumber(data->GetLevelNumber() + 1);
        data->SetLevelNumberIndex(data->GetLevelNumberIndex() + 1);
    } else {
        eng::LogWarn("GameManager: no GameData in the scene; NextBtn reloads without advancing");
    }
    gameResetFuncEvent.Invoke();
    LoadSceneFunction(kGamePlayScene);
}

void GameManager::LoadSceneFunction(const std::string& name) {
    GetEngine().Scenes().LoadScene(name);
}

}  // namespace trove
