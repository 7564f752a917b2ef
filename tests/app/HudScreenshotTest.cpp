// Pictures of the in-level screen over a sample level, taken the way the scenario driver takes
// them (drawn at 1080x1920, saved at the window's default 540x960): mid-play, with the new-area
// panel, and on the level-complete dialog.

#include "Rig.h"
#include "ShotPath.h"
#include "backend/headless/HeadlessRenderer.h"
#include "backend/sdl/SdlFonts.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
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
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/play/FoundObjectFeedback.h"
#include "game/play/InfoImage.h"
#include "game/play/LevelCompleteManager.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/SV_ObjectIcon.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/LevelHud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets up a level screen from saved preferences and made-up scenery, steps it frame by frame to
// chosen moments, saves pictures and checks a few pixels and text sizes. The fixture writes the
// preferences first, then loads a scene holding the managers and the HUD, then scatters the sample
// objects that the icon strip is filled from. Time passes only through Frames and Seconds, so each
// picture shows a repeatable moment. Points are given in 1080x1920 coordinates, even though the
// saved files are half that size.
constexpr float kFrame = 1.f / 60.f;

// One kind of hidden object: how many the level holds, and how many of them the saved game already
// counts as found.
struct Sample {
    const char* name;
    const char* emoji;
    int count;
    int found;
};

// A beach level's worth of kinds, some found already.
const Sample kSamples[] = {
    {"Shell", "🐚", 3, 3}, {"Crab", "🦀", 3, 1},    {"Money Bag", "💰", 3, 2}, {"Pineapple", "🍍", 2, 0},
    {"Crown", "👑", 3, 0}, {"Compass", "🧭", 2, 1}, {"Skull", "💀", 3, 0},     {"Drum", "🥁", 2, 0},
};

class HudScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::logging::Setup("", false);
        renderer = backend::HeadlessRenderer::Create({1080, 1920}, {1080, 1920});
        ASSERT_NE(renderer, nullptr);
        engine = rig.emplace(settings,
                             testing_support::RigSetup{.assetsDir = TROVE_ASSETS, .seed = 3, .fonts = &fonts})
                     .engine.get();
        // Preferences have to be in place before the scene loads and the strip is filled. The
        // level number here must match the 2 in the collected keys below, or the found counts
        // would belong to another level.
        settings.SetInt("TutorialPlayed", 1);
        settings.SetInt("GameVersion1", 1);
        settings.SetInt("Level", 2);
        settings.SetInt("Coins", 137);
        for (const Sample& k : kSamples) settings.SetInt(trove::CollectedKey(2, k.name), k.found);
        engine->Scenes().Register("GamePlay", [](eng::Scene& scene, eng::LoadSteps& steps) {
            scene.CreateObject("GameData").AddComponent<trove::GameData>();
            scene.CreateObject("GameManager").AddComponent<trove::GameManager>();
            scene.CreateObject("Main Camera").AddComponent<eng::Camera>(10.f).backgroundColor =
                eng::Color::Hex(0x22184d);
            auto& ui = scene.CreateObject("UIManagerTrove").AddComponent<trove::UIManagerTrove>();
            eng::GameObject& home = eng::ui::CreateCanvas(scene, "HomeCanvas");
            ui.HomeUIPanels = &eng::ui::CreateUiObject(scene, "HomeUIPanels", &home);
            trove::BuildLevelHud(scene, ui, &steps);
        });
        // Must come before BuildBeach, which adds its objects to the active scene.
        engine->Scenes().LoadNow("GamePlay");
        BuildBeach();
        Frames(2);
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped early, for instance without a renderer, and then
        // there is no engine yet.
        if (engine) engine->Shutdown();
    }

    // Sand, sea and sky with the sample objects scattered over them.
    void BuildBeach() {
        eng::Scene& scene = *engine->Scenes().ActiveScene();
        eng::Textures& textures = engine->GetTextures();
        // Draws one horizontal strip centred at y and h units high. The 256-pixel gradient is 2.56
        // units tall at 100 pixels to the unit, hence h / 2.56. The three strips meet without
        // gaps: sky from 4 to 10, sea from 1 to 4, sand from -12 to 1.
        const auto band = [&](const char* key, eng::Color top, eng::Color bottom, float y, float h) {
            auto sprite = textures.SpriteOf(
                textures.GetOrCreate(key, [=] { return eng::VerticalGradient(16, 256, top, bottom); }));
            eng::GameObject& o = scene.CreateObject(key);
            o.AddComponent<eng::SpriteRenderer>(sprite, -10);
            o.GetTransform().SetLocalPosition({0.f, y});
            o.GetTransform().SetLocalScale({100.f, h / 2.56f});
        };
        band("shot:sky", eng::Color::Hex(0x8fd3ff), eng::Color::Hex(0xd9f2ff), 7.f, 6.f);
        band("shot:sea", eng::Color::Hex(0x2a9fd6), eng::Color::Hex(0x1b6fa8), 2.5f, 3.f);
        band("shot:sand", eng::Color::Hex(0xf7e3a6), eng::Color::Hex(0xe8c67a), -5.5f, 13.f);
        eng::GameObject& level = scene.CreateObject("Level");
        // Runs on across all kinds instead of restarting for each, so copies of different kinds do
        // not land on the same spots.
        int n = 0;
        for (const Sample& k : kSamples)
            for (int i = 0; i < k.count; ++i, ++n) {
                eng::GameObject& o = scene.CreateObject(k.name, &level);
                auto sprite = textures.SpriteOf(textures.Emoji(k.emoji, k.name), 136.f / 1.1f);
                o.AddComponent<eng::SpriteRenderer>(sprite, 30);
                // Spreads objects by fixed arithmetic, so the picture is the same on each run: x
                // stays in [-5, 5), y in [-8, 6) and the turn between -25 and 24 degrees. Object 3
                // gets x = 11.1 mod 10 - 5 = -3.9, y = 6.9 - 8 = -1.1 and a turn of 111 mod 50 -
                // 25 = -14.
                const float x = std::fmod(static_cast<float>(n) * 3.7f, 10.f) - 5.f;
                const float y = std::fmod(static_cast<float>(n) * 2.3f, 14.f) - 8.f;
                o.GetTransform().SetLocalPosition({x, y});
                o.GetTransform().SetLocalRotation(static_cast<float>((n * 37) % 50 - 25));
                objects.push_back(&o);
            }
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // Rounds to whole frames at 60 a second: 0.55 s is 33 frames and 3.2 s is 192.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

    // Renders the current state without advancing time. The file is scaled down to 540x960, while
    // the pixels handed back are the ones At reads with reference coordinates.
    eng::Image Shot(const std::string& path) {
        engine->Render(*renderer);
        EXPECT_TRUE(renderer->SavePng(path, {540, 960})) << path;
        return renderer->ReadPixels();
    }
    // The colour at a point of the reference screen.
    static eng::Color At(const eng::Image& img, glm::vec2 reference) {
        const uint8_t* p = img.At(static_cast<int>(reference.x), static_cast<int>(reference.y));
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f};
    }
    // Takes the first object of that name that is active together with its parents, so a hidden
    // namesake is passed over. A missing object fails the test without stopping it and yields the
    // corner point.
    glm::vec2 Centre(const std::string& name) {
        eng::GameObject* found = nullptr;
        engine->Scenes().ActiveScene()->ForEachObject([&](eng::GameObject& o) {
            if (!found && o.Name() == name && o.ActiveInHierarchy()) found = &o;
        });
        EXPECT_NE(found, nullptr) << name;
        if (!found) return {0, 0};
        // Objects may have been switched on or moved since the last frame, so the layout is
        // brought up to date before the rectangle is read.
        engine->Ui().Layout();
        const eng::RectF r = eng::ui::RectOf(*found).ScreenRect();
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    trove::UIManagerTrove& Ui() { return *trove::UIManagerTrove::instance; }

    // Members are destroyed in reverse order, so the rig with its engine goes before the fonts and
    // settings it was built on. The engine pointer belongs to the rig, and the object pointers
    // belong to the scene.
    eng::MemorySettingsStore settings;
    backend::SdlFonts fonts;
    std::unique_ptr<backend::HeadlessRenderer> renderer;
    std::optional<testing_support::Rig> rig;
    eng::Engine* engine = nullptr;
    std::vector<eng::GameObject*> objects;
};

// Asks for a lead of green over the other channels, not an exact shade, so gradients and blending
// do not matter: (0.3, 0.8, 0.2) passes, while any grey fails because its channels are equal.
bool Greenish(eng::Color c) {
    return c.g > c.r + 0.15f && c.g > c.b + 0.1f;
}
bool Creamy(eng::Color c) {
    return c.r > 0.85f && c.g > 0.8f && c.b > 0.65f;
}

TEST_F(HudScreens, MidPlayNewAreaAndLevelComplete) {
    // Both fonts come from the machine running the test; without them the text and emoji could not
    // be drawn, so the test is skipped, not failed.
    if (!fonts.HasTextFont() || !fonts.HasEmojiFont()) GTEST_SKIP() << "DejaVu or Noto Color Emoji missing";
    trove::GameManager::instance->GameStart();
    Ui().PopulateHiddenObjectIcons(objects);
    // Set by hand for the picture: the sample itself has 21 objects, 7 of them found.
    Ui().UpdateProgress(10, 22);
    Ui().ShowPowerUpButtons(true);
    Seconds(3.2f);  // the bars are in; the finished kind has moved to the end

    // A find in flight: the popup by the tap, the picture on its way to the list.
    trove::FoundObjectFeedback f;
    f.HitPos = {430, 820};
    f.InfoPanelPos = {560, 1180};
    f.coinAnimationPos = {430, 975};
    // Icon 1 is still Crab, since IconAt follows the order in which the kinds were given even
    // after a finished cell moves. One crab is saved as found, so "2/3" is the text for the next
    // find.
    if (auto* info = Ui().infoImg[0].Resolve())
        info->SetInfovalues("2/3", Ui().IconAt(1)->childImg->sprite, true, "Crab");
    Ui().StartCoroutine(trove::GetSnapToPositionToBringChildIntoView(Ui().IconAt(1), 1, f));
    // 33 frames into the coroutine, the picture is still on its way. A longer wait would
    // photograph the finished move.
    Seconds(0.55f);
    Ui().ShowCross({820, 1000});
    Frames(2);
    const eng::Image mid = Shot(trove_test::ShotPath("hud_midplay.png"));
    EXPECT_TRUE(Creamy(At(mid, Centre("Background") + glm::vec2{0, -60}))) << "icon cells in the strip";

    // Lets the find and the cross play out so they do not show in the next picture.
    Seconds(3.f);
    Ui().NewAreaPanle->SetActive(true);
    Seconds(0.6f);
    const eng::Image area = Shot(trove_test::ShotPath("hud_newarea.png"));
    // Reads 200 pixels to the side of the centre, to hit the button's fill and not whatever is
    // written in its middle.
    EXPECT_TRUE(Greenish(At(area, Centre("NewAreaButton") + glm::vec2{-200, 0})));

    // Hidden again first, so that the panel does not cover the level-complete dialog.
    Ui().NewAreaPanle->SetActive(false);
    trove::GameManager::instance->levelCompleteManager->LevelComplete(0.f);
    Seconds(1.2f);
    const eng::Image done = Shot(trove_test::ShotPath("hud_complete.png"));
    EXPECT_TRUE(Greenish(At(done, Centre("NextButton") + glm::vec2{-200, 0})));
}

// The longest names the levels hide, written in a word level's strip: each fits its cell in at
// most two lines, in letters no smaller than 16 pixels on the 540x960 window.
TEST_F(HudScreens, WordLevelStripWritesNamesThatFitTheirCells) {
    if (!fonts.HasTextFont() || !fonts.HasEmojiFont()) GTEST_SKIP() << "DejaVu or Noto Color Emoji missing";
    eng::Scene& scene = *engine->Scenes().ActiveScene();
    // The flag must be set before the strip is filled, because it decides whether cells show a
    // name or a picture.
    scene.CreateObject("LevelManagerTrove").AddComponent<trove::LevelManagerTrove>().isWordLevel = true;
    trove::GameManager::instance->GameStart();
    eng::Textures& textures = engine->GetTextures();
    std::vector<eng::GameObject*> words;
    eng::GameObject& level = scene.CreateObject("WordLevel");
    for (const char* name :
         {"Screwdriver", "Graduation Cap", "Watermelon", "Tropical Fish", "Key", "Shell", "Crab"}) {
        eng::GameObject& o = scene.CreateObject(name, &level);
        // All the objects share one picture under different names. That does no harm, as the cells
        // must hide their pictures and show only the words.
        o.AddComponent<eng::SpriteRenderer>(textures.SpriteOf(textures.Emoji("🐚", name)), 30);
        words.push_back(&o);
    }
    // The fixture saved shells and a crab found, as many as this level has: both are done.
    Ui().PopulateHiddenObjectIcons(words);
    Seconds(3.2f);
    // Sizes and line breaks are read directly below, so they have to reflect the strip as it now
    // stands.
    engine->Ui().Layout();
    constexpr float kMinLetters = 32.f;  // canvas pixels at 1080 wide: 16 on the window
    for (const auto& handle : Ui().SV_IconList) {
        trove::SV_ObjectIcon* icon = handle.Resolve();
        ASSERT_NE(icon, nullptr);
        eng::ui::Text& word = *icon->wordText.Resolve();
        ASSERT_TRUE(word.GetGameObject().ActiveInHierarchy()) << icon->IconName();
        EXPECT_FALSE(icon->childImg->Enabled()) << icon->IconName();
        const glm::vec2 room = eng::ui::RectOf(word.GetGameObject()).Size();
        const glm::vec2 wanted = word.PreferredSize();
        // Works out how far the word must shrink to fit, capped at 1 because it is not enlarged. A
        // word wanting 200x60 in a room of 160x80 gets 0.8, so a 40-pixel font would be drawn at
        // 32 and just pass.
        const float scale = std::min({1.f, room.x / wanted.x, room.y / wanted.y});
        EXPECT_GE(static_cast<float>(word.fontSize) * scale, kMinLetters) << icon->IconName();
        EXPECT_LE(word.Lines().size(), 2u) << icon->IconName();
        // Only left and right edges are compared, as the line count and the scale above already
        // limit the height.
        const eng::RectF cell = eng::ui::RectOf(icon->GetGameObject()).ScreenRect();
        const eng::RectF text = eng::ui::RectOf(word.GetGameObject()).ScreenRect();
        EXPECT_GE(text.x, cell.x) << icon->IconName();
        EXPECT_LE(text.x + text.w, cell.x + cell.w) << icon->IconName();
    }
    const eng::Image shot = Shot(trove_test::ShotPath("hud_words.png"));
    // Dark letters on the cream card where a picture would be.
    const eng::RectF cell = eng::ui::RectOf(Ui().IconAt(0)->GetGameObject()).ScreenRect();
    const glm::vec2 first{cell.x + cell.w * 0.5f, cell.y + cell.h * 0.5f};
    bool ink = false;
    // A single point could fall between two letters, so a row 24 pixels off the centre is scanned
    // in steps of 2 until a dark pixel turns up.
    for (float dx = -90.f; dx <= 90.f && !ink; dx += 2.f) {
        const eng::Color c = At(shot, first + glm::vec2{dx, -24.f});
        ink = c.r < 0.35f && c.g < 0.3f && c.b < 0.45f;
    }
    EXPECT_TRUE(ink) << "the first cell shows its name in letters";
    for (int i = 0; i < 7; ++i) {
        const trove::SV_ObjectIcon* icon = Ui().IconAt(i);
        // Shell and Crab are the last two of the seven names, at indices 5 and 6, and the only
        // ones with saved finds.
        const bool done = i >= 5;
        EXPECT_EQ(icon->tickmark->ActiveInHierarchy(), done) << icon->IconName();
        EXPECT_EQ(icon->wordText->color, done ? icon->foundWordColor : icon->wordColor) << icon->IconName();
    }
    // Finished cells go to the end of the strip in turn, Shell and then Crab, so Crab must be the
    // last child.
    EXPECT_EQ(Ui()._container->Children().back()->Name(), "Crab");
}

}  // namespace
