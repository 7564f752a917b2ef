#pragma once

#include "engine/SceneManager.h"

#include <string>
#include <vector>

namespace eng {
class Engine;
class GameObject;
class Scene;
}  // namespace eng

namespace trove {

class UIManagerTrove;

// The home screen's texts, read from the "home" section of assets/config/app.json.
struct HomeTexts {
    // Left to right: store, level map, challenges, events.
    std::vector<std::string> tabGlyphs{"🛒", "🗺️", "🏆", "🎉"};
    std::vector<std::string> tabLabels{"Shop", "Map", "Challenges", "Events"};
    std::string challengesTitle = "Challenges";
    std::string storeTitle = "Store";
    std::string coinsLabel = "Your coins";
    std::string dailyTitle = "Daily Missions";
};

// A missing or malformed file, or a tab list that is not four long, logs one line and keeps the
// defaults above.
[[nodiscard]] HomeTexts LoadHomeTexts(eng::Engine& engine);

// Builds the home screen under `canvas`: the sky, HomeUIPanels with the tab panels under
// mainMenuPanelsGO (the level map, the challenge lists, the events, the store, the daily
// missions), the settings and daily-missions buttons, the lower tab bar "LowerBar", the
// notification dots, and the main menu's components (mainMenuScript, DotSystem). The level map and
// the challenge lists are filled by BuildLevelMaps and BuildChallengeLists. Wires `ui`, the
// settings panel's back button and the scene's GameManager. With `steps`, the emoji are drawn
// during the load's steps.
void BuildHomeScreen(eng::Scene& scene, eng::GameObject& canvas, UIManagerTrove& ui,
                     eng::GameObject& settingsPanel, eng::LoadSteps& steps);

}  // namespace trove
