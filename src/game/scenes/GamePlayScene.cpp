#include "core/SimpleLevels_LevelManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/economy/DateCalculator.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/HomeScreen.h"
#include "game/scenes/LevelHud.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/SettingsPanel.h"
#include "game/scenes/TutorialHud.h"
#include "game/shell/GameSounds.h"
#include "play/CameraResize.h"
#include "play/LevelManagerTrove.h"

namespace trove {

namespace {

constexpr eng::Color kSkyTop = eng::Color::Hex(0x22184d);

}  // namespace

void BuildGamePlayScene(eng::Scene& scene, std::vector<eng::LoadStep>& steps) {
    scene.CreateObject("GameData").AddComponent<GameData>();
    GameManager& game = scene.CreateObject("GameManager").AddComponent<GameManager>();
    eng::GameObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<eng::Camera>().backgroundColor = kSkyTop;
    camera.AddComponent<eng::TouchCamera>();
    camera.AddComponent<CameraResize>();

    BuildSoundsManager(scene, steps);
    scene.CreateObject("GameCurrencyHandler").AddComponent<GameCurrencyHandler>();
    scene.CreateObject("DateCalculator").AddComponent<DateCalculator>();
    UIManagerTrove& ui = scene.CreateObject("UIManagerTrove").AddComponent<UIManagerTrove>();
    eng::GameObject& settings = BuildSettingsPanel(scene, nullptr);
    eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "HomeCanvas");
    BuildHomeScreen(scene, canvas, ui, settings, steps);
    BuildLevelHud(scene, ui, &steps);
    BuildTutorialHud(scene, ui);

    // The play loop and the level managers, indexed by game mode.
    scene.CreateObject("LevelManagerTrove").AddComponent<LevelManagerTrove>();
    game.levelManagers[0] =
        &scene.CreateObject("SimpleLevels_LevelManager").AddComponent<SimpleLevels_LevelManager>();
}

}  // namespace trove
