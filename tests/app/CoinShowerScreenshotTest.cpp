// The coin shower drawn off screen in flight, saved for a look at tests/shots/coin_shower.png in the build.

#include "Rig.h"
#include "ShotPath.h"
#include "backend/headless/HeadlessRenderer.h"
#include "backend/sdl/SdlFonts.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/scenes/UiKit.h"
#include "game/shell/CurrencyAnimationHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {

using eng::Color;
namespace uikit = trove::uikit;

constexpr glm::vec2 kBurst{540.f, 1010.f};  // SCREEN: the reward line of the panel
// Used as the number of coins in a shower, and large enough that several are in the open sky at
// once.
constexpr int kCoins = 10;
// The band of sky between the top bar and the panel, and roughly the gold pixels of one coin in it.
constexpr eng::RectF kOpenSky{420, 190, 560, 340};
// A rough unit for the thresholds: three faces are 7500 pixels and a quarter of one is 625.
constexpr int kCoinFace = 2500;

// Owns what one shower needs: settings, fonts, an off-screen renderer and a rig with the engine in
// it. The constructor loads the scene, and Build leaves pointers to the animation handler and the
// counter text for the test to use.
struct ShowerScreen {
    ShowerScreen() {
        eng::logging::Setup("", false);
        // May come back null where no off-screen rendering is possible. The scene is built all the
        // same, and the test checks for null before it draws.
        renderer = backend::HeadlessRenderer::Create();
        engine = rig.emplace(settings, testing_support::RigSetup{.seed = 5, .fonts = &fonts}).engine.get();
        // Stored before the scene is loaded, so that the counter starts from 1250.
        settings.SetInt(trove::GamePlayerPrefKeys::Coins, 1250);
        // The callback captures this, so the object has to stay where it is for as long as the
        // scene can be loaded.
        engine->Scenes().Register("Shower", [this](eng::Scene& scene, eng::LoadSteps&) { Build(scene); });
        engine->Scenes().LoadNow("Shower");
    }
    // Runs before the members are destroyed, so the engine shuts down while its renderer, fonts
    // and settings still exist.
    ~ShowerScreen() { engine->Shutdown(); }

    // Objects are added from back to front: sky, panel, counter bar, then the parent of the flying
    // coins, so coins pass over both the panel and the bar.
    void Build(eng::Scene& scene) {
        eng::Textures& textures = engine->GetTextures();
        eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "Canvas");
        auto sky = textures.SpriteOf(textures.GetOrCreate("test:sky", [] {
            return eng::VerticalGradient(16, 960, Color::Hex(0x22184d), Color::Hex(0x5a3a8c));
        }));
        eng::ui::RectOf(uikit::Picture(scene, "Background", &canvas, {}, sky).GetGameObject()).SetStretch();

        // The level-complete panel.
        eng::PanelStyle card{.radius = 48,
                             .fill = Color::Hex(0x3b2a78),
                             .fillBottom = Color::Hex(0x241a52),
                             .border = 4,
                             .borderColor = Color::Hex(0xe2b85a),
                             .shadow = 24,
                             .highlight = 0.3f};
        eng::GameObject& panel =
            uikit::Panel(scene, "LevelComplete", &canvas, {{0.5f, 0.5f}, {0, -40}, {860, 900}}, card)
                .GetGameObject();
        uikit::Label(
            scene, "Title", &panel, {{0.5f, 1}, {0, -110}, {800, 120}}, "Level Complete!",
            {.size = 84, .color = Color::Hex(0xffeab0), .weight = eng::FontWeight::Bold, .shadow = true});
        uikit::Emoji(scene, "Trophy", &panel, {{0.5f, 0.5f}, {0, 150}, {260, 260}}, "🏆");
        uikit::Label(scene, "Reward", &panel, {{0.5f, 0.5f}, {0, -90}, {600, 100}}, "+40 coins",
                     {.size = 64, .color = Color::White(), .weight = eng::FontWeight::Bold, .shadow = true});

        // The coin counter in the top bar, drawn over the panel: the coins fly in as its children.
        eng::PanelStyle chip{.radius = 40,
                             .fill = Color::Hex(0x2c1f5c, 0.95f),
                             .border = 3,
                             .borderColor = Color::Hex(0xe2b85a),
                             .shadow = 12};
        eng::GameObject& bar =
            uikit::Panel(scene, "CoinBar", &canvas, {{1, 1}, {-220, -110}, {360, 110}}, chip).GetGameObject();
        eng::GameObject& icon =
            uikit::Emoji(scene, "CoinIcon", &bar, {{0, 0.5f}, {60, 0}, {96, 96}}, "🪙").GetGameObject();
        auto& count =
            uikit::Label(scene, "CoinText", &bar, {{0.5f, 0.5f}, {40, 0}, {240, 90}}, "",
                         {.size = 60, .color = Color::Hex(0xffeab0), .weight = eng::FontWeight::Bold});

        // Fills the canvas and is added to it last; under the bar or the panel the coins would be
        // tied to that object's place and drawing order.
        eng::GameObject& coinParent = uikit::Fill(scene, "CoinParent", &canvas);
        eng::GameObject& currency = scene.CreateObject("GameCurrencyHandler");
        currency.AddComponent<trove::GameCurrencyHandler>().CoinText = &count;
        auto& handler =
            scene.CreateObject("CurrencyAnimationHandler").AddComponent<trove::CurrencyAnimationHandler>();
        // The handler is filled in here, before the test starts the animation, which needs the
        // parent, the target and the recipe for a coin.
        handler.CoinTotalCreation = kCoins;
        handler.CoinParent = &coinParent;
        handler.CoinTarget = &icon;
        // Not a stored object but a function that dresses up the coin it is given. It finds the
        // textures through that coin's engine and so captures nothing from Build.
        handler.CoinPrefab = [](eng::GameObject& coin) {
            eng::ui::RectOf(coin).sizeDelta = {110, 110};
            eng::Textures& t = coin.GetEngine().GetTextures();
            auto& image = coin.AddComponent<eng::ui::Image>(t.SpriteOf(t.Emoji("🪙", "coin")));
            // The box is square but the glyph need not be: a picture of 136 by 128 would show at
            // about 110 by 104 instead of being stretched.
            image.preserveAspect = true;
            image.raycastTarget = false;
        };
        // The local names hide the members, so this-> is needed to store the pointers.
        this->handler = &handler;
        this->count = &count;
    }

    // Order matters here: members are destroyed from the bottom up, so the rig goes first and then
    // the renderer, the fonts and the settings it was given.
    eng::MemorySettingsStore settings;
    backend::SdlFonts fonts;
    std::unique_ptr<backend::HeadlessRenderer> renderer;  // outlives the engine's textures
    std::optional<testing_support::Rig> rig;
    // Points into the rig, which owns the engine; the two pointers below likewise refer to objects
    // of the loaded scene.
    eng::Engine* engine = nullptr;
    trove::CurrencyAnimationHandler* handler = nullptr;
    eng::ui::Text* count = nullptr;
};

// Gold pixels (the coin's face) in a box of the frame, skipping a disc around `skip`.
int GoldPixels(const eng::Image& frame, eng::RectF box, glm::vec2 skip, float skipRadius) {
    int n = 0;
    // The box must lie inside the frame, as pixels are read without a bounds check here. Its right
    // and bottom edges are not counted.
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
            // With a radius of 0 nothing is skipped, since no distance is below 0.
            if (std::hypot(x - skip.x, y - skip.y) < skipRadius) continue;
            const uint8_t* p = frame.At(x, y);
            // Strong red, middling green and weak blue: (240, 190, 60) counts, while white fails
            // on green and the purple sky on red. The borders, 0xe2b85a or (226, 184, 90), would
            // count too, so the box has to keep clear of the panel and the bar.
            if (p[0] > 200 && p[1] > 140 && p[1] < 235 && p[2] < 110) ++n;
        }
    return n;
}

TEST(CoinShowerScreenshot, CoinsAreStrungAlongTheWayToTheCounterInFlight) {
    ShowerScreen s;
    if (!s.renderer) GTEST_SKIP() << "no off-screen renderer";
    if (!s.fonts.HasEmojiFont()) GTEST_SKIP() << "the emoji font is not installed";
    // One frame lets the counter write its text before the shower begins.
    s.engine->Frame(1.f / 60);
    ASSERT_EQ(s.count->GetText(), "1250");
    // The level's coins were saved when it completed; the shower brings them home.
    s.settings.SetInt(trove::GamePlayerPrefKeys::Coins, 1290);
    s.handler->RunGemAnimation(kBurst, {0.f, 0.f}, {1.3f, 1.3f}, {0.55f, 0.55f});
    // 45 frames are 0.75 s, a moment when coins have left the panel but the counter has not yet
    // moved.
    for (int i = 0; i < 45; ++i) s.engine->Frame(1.f / 60);

    s.engine->Render(*s.renderer);
    const eng::Image frame = s.renderer->ReadPixels();
    const std::string shot = trove_test::ShotPath("coin_shower.png");
    // Saved at half size for viewing; the pixel counts use the full frame read above.
    ASSERT_TRUE(s.renderer->SavePng(shot, {540, 960}));
    EXPECT_TRUE(std::filesystem::exists(shot));
    // Between the panel and the top bar: the first coins are on their way.
    const int onTheWay = GoldPixels(frame, kOpenSky, kBurst, 0.f);
    EXPECT_GT(onTheWay, 3 * kCoinFace);
    // The settings already hold 1290, so the old number shows that the counter waits for the coins
    // instead of following the stored value.
    EXPECT_EQ(s.count->GetText(), "1250");

    // Another second, 1.75 s in all, has to be enough for the sky to empty and the counter to
    // reach the new total.
    for (int i = 0; i < 60; ++i) s.engine->Frame(1.f / 60);
    s.engine->Render(*s.renderer);
    EXPECT_LT(GoldPixels(s.renderer->ReadPixels(), kOpenSky, kBurst, 0.f), kCoinFace / 4);
    EXPECT_EQ(s.count->GetText(), "1290");
}

}  // namespace
