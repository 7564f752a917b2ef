#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "game/core/GameState.h"

#include <array>
#include <cstdint>
#include <string>

namespace trove {

// Components the game manager hands out; each comes with its own part of the game.
class UIManager;
class LevelCompleteManager;
class GameOverManager;
class LevelManager;
class LevelSelectionScript;
class DailyRewardManager;
class DotSystem;
class DailyNotification;
class InGameRewardedItemsManager;

// Knows where the player is: the game state, the mode being played and the level manager serving
// it. Lives with the gameplay scene; a reload makes a fresh one with state and mode back at 0.
class GameManager final : public eng::Component {
    TROVE_COMPONENT(GameManager)

  public:
    using GameStarFunc = eng::Signal<>;

    GameState gamestate = GameState::MainMenu;
    // Written by the mode's level manager when it starts a level; SetGameMode leaves it alone.
    GameMode gamemode = GameMode::Regular;

    static inline GameManager* instance = nullptr;

    eng::Handle<UIManager> UI;
    eng::Handle<LevelCompleteManager> levelCompleteManager;
    eng::Handle<GameOverManager> gameOverManager;
    eng::Handle<LevelManager> CurrentLevelManager;
    // Indexed by GameMode: regular, premium, special, hard.
    std::array<eng::Handle<LevelManager>, 4> levelManagers;
    eng::Handle<LevelSelectionScript> levelSelectionScript;

    GameStarFunc gameStarFuncEvent;
    GameStarFunc gameResetFuncEvent;

    // The very first run goes straight into the first level, once the mode, the manager and the
    // level number are set. The level screen and the regular level manager sit above this folder,
    // so they listen here: the screen hides home, the manager that is levelManagers[0] starts the
    // first level of the play order and sets `started`.
    static inline eng::Signal<GameManager&, bool&> firstLevelFuncEvent;
    // NextBtn, before it reloads: `leadsOn` starts true after a regular level and tells the
    // reloaded map to play its frontier card; the level run clears it after a word level.
    static inline eng::Signal<bool&> nextBtnFuncEvent;

    // Set by NextBtn after a regular level: the reloaded scene's level map plays its frontier card
    // at once, so Next leads on to the next level instead of stopping at the home screen.
    static inline bool playFrontierAfterReload = false;
    // The serial of the manager that asked; the map of its own (outgoing) scene must not take the
    // request. A number, not a handle: it outlives the engine whose registry a handle would name.
    static inline uint64_t frontierRequestedBy = 0;
    [[nodiscard]] uint64_t Serial() const { return serial_; }
    // Set once the "MainMenu" event went out; outlives scene reloads so it goes out once a process.
    static inline bool firstOpen = false;
    // True while the first level's chest and compass tutorial runs.
    bool isChestTutorialPlaying = false;

    eng::Handle<DailyRewardManager> DailyRewardManager_;
    eng::Handle<DotSystem> _dotSystem;
    eng::Handle<DailyNotification> dailyNotification;
    eng::Handle<InGameRewardedItemsManager> inGameRewardedItemsManager;

    // Picks the level manager of `currentMode` (Regular for anything unknown) and starts play.
    void SetGameMode(GameMode currentMode);
    void GameStart();
    void GameReset();

    void SetMainMenuState() { gamestate = GameState::MainMenu; }
    void SetGamePlayState() { gamestate = GameState::GamePlay; }
    void SetGameOverState() { gamestate = GameState::GameOver; }
    void SetLevelCompleteState() { gamestate = GameState::LevelComplete; }
    [[nodiscard]] bool IsMainMenuState() const { return gamestate == GameState::MainMenu; }
    [[nodiscard]] bool IsGamePlayState() const { return gamestate == GameState::GamePlay; }
    [[nodiscard]] bool IsGameOverState() const { return gamestate == GameState::GameOver; }
    [[nodiscard]] bool IsLevelCompleteState() const { return gamestate == GameState::LevelComplete; }

    // Reload the gameplay scene for the same level, or for the next one.
    void RetryBtn();
    void NextBtn();
    void LoadSceneFunction(const std::string& name);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static inline uint64_t lastSerial_ = 0;
    uint64_t serial_ = ++lastSerial_;
    void StartFirstLevel();
};

}  // namespace trove
