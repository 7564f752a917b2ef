#pragma once

#include "engine/SceneManager.h"

#include <vector>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace trove {

class UIManagerTrove;
class DailyRewardManager;
class ChestStore_ScriptableObject;
class RandomizeChest;
class mainMenuScript;

struct MissionsTab {
    DailyRewardManager& missions;
    ChestStore_ScriptableObject& chestStore;
    RandomizeChest& chestRoll;
};

// The home screen's tab contents, each built under the panel the main menu gives it.

// The level map's scroll view with the regular cards (simpleLevelsContent) and the word cards
// (wordLevelsContent), the LevelSelectionScript and WordLevelSelectionScript that fill them, the
// word-level manager, and the map toggles; wires them into `ui` and the scene's GameManager.
void BuildLevelMaps(eng::Scene& scene, UIManagerTrove& ui, eng::GameObject& levelSelectionPanel,
                    eng::LoadSteps& steps);

// The challenge tab's special and hard lists with their switch buttons, the shared info panel,
// the fail panel and the two challenge level managers; wires them into `ui` and the GameManager.
void BuildChallengeLists(eng::Scene& scene, UIManagerTrove& ui, eng::GameObject& challengePanels,
                         eng::LoadSteps& steps);

// The daily-missions tab: under `main` the 24-hour countdown, the main bar with its two chests and
// the mission rows; under `panel` the chest panel with its four slots. Makes the missions
// manager, the chest store and the chest roll, on objects that are always active.
MissionsTab BuildMissionsTab(eng::Scene& scene, eng::GameObject& panel, eng::GameObject& main,
                             mainMenuScript& menu);
// The daily shop on the store list: its title, the slot cards (two a row) with their pictures,
// counts, prices and claimed marks, the coins of the free gift, the re-roll button, the
// Shop_Manager on `storePanel` and the shop's day detector. Everything hangs from `top` canvas units
// below the top of `content`; returns how far down it reaches.
float BuildDailyShop(eng::Scene& scene, eng::GameObject& storePanel, eng::GameObject& content, float top,
                     eng::LoadSteps& steps);

// After the level's screen: the not-enough-coins panel on a canvas above it (UIManagerTrove's
// notEnoughCoins), and the shop's gift coins aimed at its coin counter.
void BuildStoreOverlays(eng::Scene& scene, UIManagerTrove& ui);

}  // namespace trove
