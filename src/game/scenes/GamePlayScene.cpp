#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/economy/Chest.h"
#include "game/economy/ChestManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/DateCalculator.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/play/CameraResize.h"
#include "game/play/LevelCompleteManager.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/HomeParts.h"
#include "game/scenes/HomeScreen.h"
#include "game/scenes/LevelHud.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/ServiceDialogs.h"
#include "game/scenes/SettingsPanel.h"
#include "game/scenes/TutorialHud.h"
#include "game/scenes/UiKit.h"
#include "game/shell/CurrencyAnimationHandler.h"
#include "game/shell/DotSystem.h"
#include "game/shell/GameSounds.h"

#include <cmath>
#include <limits>
#include <memory>

namespace trove {

namespace {

constexpr eng::Color kSkyTop = eng::Color::Hex(0x22184d);
// Glide after a flick (screen px of the 1080x1920 screen, seconds).
constexpr float kFlickSpeed = 1000.f;
constexpr float kGlideSeconds = 0.1f;
constexpr float kMostGlide = 120.f;

// The missions hear of a new day and report to the dots; a completed level earns a chest; coins
// from a chest fly into the coin counter when the opening screen closes.
void WireMissionsAndChests(eng::Scene& scene, GameManager& game, DateCalculator& days) {
    DailyRewardManager* missions = scene.FindObjectOfType<DailyRewardManager>(true);
    if (!missions) {
        eng::LogWarn("GamePlay: no daily missions in the scene");
        return;
    }
    game.DailyRewardManager_ = missions;
    const eng::Handle<DailyRewardManager> handle(missions);
    days.DayChanged.Add(uikit::Calls(handle, &DailyRewardManager::ResetMissions));
    missions->DotChanged.Add([] {
        GameManager* gm = GameManager::instance;
        if (DotSystem* dots = gm ? gm->_dotSystem.Resolve() : nullptr) dots->DotSystemfor_DailyTask();
    });
    if (LevelCompleteManager* complete = scene.FindObjectOfType<LevelCompleteManager>(true)) {
        RandomizeChest* chest = scene.FindObjectOfType<RandomizeChest>(true);
        complete->ChesttoGiven = chest;
        if (chest)
            chest->completeLevel = [end = eng::Handle<LevelCompleteManager>(complete)](float time) {
                if (LevelCompleteManager* manager = end.Resolve()) manager->LevelComplete(time);
            };
    }
    if (ChestStore_ScriptableObject* store = scene.FindObjectOfType<ChestStore_ScriptableObject>(true))
        store->Closed.Add([](bool coins) {
            if (!coins) return;
            CurrencyAnimationHandler* shower = CurrencyAnimationHandler::instance;
            if (shower && shower->IsActiveAndEnabled()) {
                const glm::vec2 centre = glm::vec2(shower->GetEngine().GetPlatform().ScreenSize()) * 0.5f;
                shower->RunGemAnimation(centre, {0.f, 0.f}, {1.f, 1.f}, {1.f, 1.f});
            } else if (GameCurrencyHandler* currency = GameCurrencyHandler::instance) {
                currency->Update_.Invoke();
            }
        });
}

// How the scene answers a finger. A drag moves the view exactly as far as the finger went; only a
// real flick (the finger's speed over its last ~50 ms at release) glides on, its speed falling to
// 1/e every 0.1 s and never more than a finger's width further. A still press is a tap however
// long it lasts: nothing in a level waits for a long press, so a slow tap must still count.
void ConfigureTouch(eng::TouchCamera& touch) {
    touch.decelerationRate = std::exp(-1.f / kGlideSeconds);
    touch.glideMinSpeed = kFlickSpeed;
    touch.glideMaxDistance = kMostGlide;
    touch.tapTime = std::numeric_limits<float>::infinity();
}

}  // namespace

void BuildGamePlayScene(eng::Scene& scene, eng::LoadSteps& steps) {
    scene.CreateObject("GameData").AddComponent<GameData>();
    GameManager& game = scene.CreateObject("GameManager").AddComponent<GameManager>();
    eng::GameObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<eng::Camera>().backgroundColor = kSkyTop;
    ConfigureTouch(camera.AddComponent<eng::TouchCamera>());
    camera.AddComponent<CameraResize>();

    // The scene is built a part a step (the parts cut their own work finer), in the same order as
    // in one go: an asynchronous load then keeps each frame short.
    BuildSoundsManager(scene, steps);
    struct Parts {
        DateCalculator* days = nullptr;
        UIManagerTrove* ui = nullptr;
        eng::GameObject* settings = nullptr;
    };
    auto parts = std::make_shared<Parts>();
    steps.Next([&scene, parts] {
        scene.CreateObject("GameCurrencyHandler").AddComponent<GameCurrencyHandler>();
        parts->days = &scene.CreateObject("DateCalculator").AddComponent<DateCalculator>();
        parts->ui = &scene.CreateObject("UIManagerTrove").AddComponent<UIManagerTrove>();
        parts->settings = &BuildSettingsPanel(scene, nullptr);
    });
    steps.Next([&scene, &steps, parts] {
        eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "HomeCanvas");
        BuildHomeScreen(scene, canvas, *parts->ui, *parts->settings, steps);
    });
    steps.Next([&scene, &steps, parts] { BuildLevelHud(scene, *parts->ui, &steps); });
    steps.Next([&scene, parts] { BuildStoreOverlays(scene, *parts->ui); });
    steps.Next([&scene, parts] { BuildTutorialHud(scene, *parts->ui); });
    steps.Next([&scene, &game, parts] {
        // The play loop and the level managers, indexed by game mode.
        scene.CreateObject("LevelManagerTrove").AddComponent<LevelManagerTrove>();
        game.levelManagers[0] =
            &scene.CreateObject("SimpleLevels_LevelManager").AddComponent<SimpleLevels_LevelManager>();
        WireMissionsAndChests(scene, game, *parts->days);
        BuildDailyNotification(scene, game);
    });
}

}  // namespace trove
