#include "core/SimpleLevels_LevelManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/AppConfig.h"
#include "game/scenes/LevelHud.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/SettingsPanel.h"
#include "game/scenes/TutorialHud.h"
#include "game/scenes/UiKit.h"
#include "game/shell/GameSounds.h"
#include "play/CameraResize.h"
#include "play/LevelManagerTrove.h"

namespace trove {

namespace {

using eng::Color;
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr Color kSkyTop = Color::Hex(0x22184d);
constexpr Color kSkyBottom = Color::Hex(0x5a3a8c);

// Starts the regular level at the saved place in the play order.
void PlayNextRegularLevel() {
    SimpleLevels_LevelManager* levels = SimpleLevels_LevelManager::Instance;
    if (!levels) return;
    eng::SettingsStore& store = levels->GetEngine().Settings();
    const std::vector<std::string> order =
        SplitLevelOrder(SimpleLevels_LevelManager::FrozenLevelOrder(store));
    if (order.empty()) {
        eng::LogWarn("Home: no level order to play from");
        return;
    }
    const int at = std::max(0, store.GetInt(GamePlayerPrefKeys::Level, 0)) % static_cast<int>(order.size());
    for (size_t i = 0; i < levels->withCloudsLevels.size(); ++i)
        if (levels->withCloudsLevels[i].levelName == order[static_cast<size_t>(at)]) {
            // The mode switch shows the in-level screen, as the level map's play does.
            if (GameManager* game = GameManager::instance) game->SetGameMode(GameMode::Regular);
            levels->SetlevelByCountSimple(static_cast<int>(i));
            return;
        }
    eng::LogWarn("Home: level '{}' of the order is not in the catalogue", order[static_cast<size_t>(at)]);
}

// What stands in for the home screen until the main menu is built: a title over the sky and the
// tab bar, both hidden when a level starts. The level itself draws in the world behind them.
void BuildHome(eng::Scene& scene, eng::GameObject& canvas, const AppConfig& config, UIManagerTrove& ui,
               std::vector<eng::LoadStep>& steps) {
    eng::GameObject& home = uikit::Fill(scene, "HomeUIPanels", &canvas);
    eng::Textures& textures = scene.GetEngine().GetTextures();
    auto sky = textures.SpriteOf(
        textures.GetOrCreate("home:sky", [] { return eng::VerticalGradient(16, 960, kSkyTop, kSkyBottom); }));
    auto& background = uikit::Picture(scene, "Background", &home, {}, sky);
    eng::ui::RectOf(background.GetGameObject()).SetStretch();
    uikit::Label(scene, "HomeTitle", &home, {kCentre, {0, 520}, {1000, 240}}, config.home.title,
                 {.size = 170,
                  .color = Color::Hex(0xffeab0),
                  .weight = eng::FontWeight::Bold,
                  .shadow = true,
                  .outline = Color::Hex(0x7a4300, 0.85f)});
    uikit::Label(scene, "HomeSubtitle", &home, {kCentre, {0, 360}, {900, 80}}, config.home.subtitle,
                 {.size = 52, .color = Color::Hex(0xd8ccff), .shadow = true});

    eng::PanelStyle barStyle{.radius = 44,
                             .fill = Color::Hex(0x2c1f5c, 0.92f),
                             .fillBottom = Color::Hex(0x1a1240),
                             .border = 3,
                             .borderColor = Color::Hex(0xe2b85a, 0.8f),
                             .shadow = 18};
    eng::GameObject& bar =
        uikit::Panel(scene, "LowerBar", &canvas, {{0.5f, 0.f}, {0, 130}, {1020, 200}}, barStyle)
            .GetGameObject();
    const auto& tabs = config.home.tabs;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(tabs.size() - 1)) * 300.f;
        auto& icon =
            uikit::Picture(scene, "Tab" + std::to_string(i), &bar, {kCentre, {x, 0}, {130, 130}}, {});
        icon.preserveAspect = true;
        // Glyphs are drawn during the load's steps so the bar keeps moving.
        steps.push_back([handle = eng::Handle<eng::ui::Image>(&icon), emoji = tabs[i]] {
            if (eng::ui::Image* image = handle.Resolve()) {
                eng::Textures& textures = image->GetEngine().GetTextures();
                image->sprite = textures.SpriteOf(textures.Emoji(emoji, image->GetGameObject().Name()));
            }
        });
    }
    // Until the level map exists, one button plays the next level of the order.
    auto& play = uikit::PanelButton(scene, "PlayButton", &home, {kCentre, {0, -120}, {560, 170}},
                                    {.radius = 60,
                                     .fill = Color::Hex(0x4cc76e),
                                     .fillBottom = Color::Hex(0x239b4a),
                                     .border = 4,
                                     .borderColor = Color::Hex(0xffeab0),
                                     .shadow = 16,
                                     .highlight = 0.5f},
                                    "Play", {.size = 80, .weight = eng::FontWeight::Bold, .shadow = true});
    play.onClick.Add([] { PlayNextRegularLevel(); });
    ui.HomeUIPanels = &home;
    ui.lowerBar_Buttons = &bar;
}

}  // namespace

void BuildGamePlayScene(eng::Scene& scene, std::vector<eng::LoadStep>& steps) {
    const AppConfig config = LoadAppConfig(scene.GetEngine());

    scene.CreateObject("GameData").AddComponent<GameData>();
    GameManager& game = scene.CreateObject("GameManager").AddComponent<GameManager>();
    eng::GameObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<eng::Camera>().backgroundColor = kSkyTop;
    camera.AddComponent<eng::TouchCamera>();
    camera.AddComponent<CameraResize>();

    BuildSoundsManager(scene, steps);
    scene.CreateObject("GameCurrencyHandler").AddComponent<GameCurrencyHandler>();
    UIManagerTrove& ui = scene.CreateObject("UIManagerTrove").AddComponent<UIManagerTrove>();
    eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "HomeCanvas");
    BuildHome(scene, canvas, config, ui, steps);
    BuildLevelHud(scene, ui, &steps);
    BuildTutorialHud(scene, ui);
    BuildSettingsPanel(scene, nullptr);

    // The play loop and the level managers, indexed by game mode.
    scene.CreateObject("LevelManagerTrove").AddComponent<LevelManagerTrove>();
    game.levelManagers[0] =
        &scene.CreateObject("SimpleLevels_LevelManager").AddComponent<SimpleLevels_LevelManager>();
}

}  // namespace trove
