#pragma once

#include "engine/SceneManager.h"

#include <string>
#include <vector>

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace trove {

class UIManagerTrove;

// The texts and scene data of the in-level screen, read from assets/config/level_hud.json.
struct LevelHudConfig {
    // Display names for the info popup, in priority order (ItemsNameHandler::allNames).
    std::vector<std::string> itemNames;
    std::string loading = "Loading";
    struct LevelComplete {
        std::string title = "Level Complete!";
        std::string coins = "Coins earned";
        std::string next = "Next";
        std::string home = "Home";
    } levelComplete;
    struct NewArea {
        std::string title = "New Area Unlocked!";
        std::string text = "More treasures are hidden in the next part of the scene.";
        std::string button = "Explore";
    } newArea;
    struct Appreciation {
        std::string title = "Great Job!";
        std::string button = "Keep Going";
    } appreciation;
    struct GameOver {
        std::string title = "Time's Up!";
        std::string text = "The clock ran out before everything was found.";
        std::string retry = "Retry";
        std::string home = "Home";
    } gameOver;
};

// A missing or malformed file logs one line and gives the defaults above.
[[nodiscard]] LevelHudConfig LoadLevelHudConfig(eng::Engine& engine);

// Builds the in-level screen on a canvas of its own and wires it into `ui`: the top bars (level
// number, coins), the area progress bar, the icon strip along the bottom with its icon pool, the
// compass and magnifier buttons, the miss marker, the info popup, the flying images and rising
// coins, the new-area and appreciation panels, the level-complete and game-over dialogs, the
// treasure box and the loading cover; and the scene components that drive them (UIManager,
// LevelCompleteManager, GameOverManager, ItemsNameHandler, and an ObjectPool of icons and tap
// effects and a CurrencyAnimationHandler unless the scene has them). Hooks them into the scene's
// GameManager when there is one. With `steps`, the emoji are drawn during the load's steps.
void BuildLevelHud(eng::Scene& scene, UIManagerTrove& ui, eng::LoadSteps* steps = nullptr);

}  // namespace trove
