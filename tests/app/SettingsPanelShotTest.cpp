// The settings panel drawn off screen the way a window draws it; the frame is kept at
// build/<preset>/tests/shots/settings_panel.png to look at.

#include "Rig.h"
#include "ShotPath.h"
#include "backend/headless/HeadlessRenderer.h"
#include "backend/sdl/SdlFonts.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/scenes/SettingsPanel.h"
#include "game/scenes/UiKit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Mean {
    float r = 0, g = 0, b = 0;
};

// The average colour of the frame inside `rect` (reference pixels; the frame is drawn at them).
Mean MeanColour(const eng::Image& frame, eng::RectF rect) {
    // Sums run over the raw 0 to 255 channel bytes, with alpha ignored.
    Mean m;
    int count = 0;
    // Both edges are cut to whole pixels and the far one is left out: y = 10.6 with h = 5 covers
    // rows 10 to 14. Nothing clamps the range to the frame, so the rect has to lie inside it.
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y)
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.w); ++x) {
            const uint8_t* p = frame.At(x, y);
            m.r += p[0], m.g += p[1], m.b += p[2];
            ++count;
        }
    // An empty rect covers no pixels; skipping the division leaves the mean black instead of
    // dividing by zero.
    if (count > 0)
        m.r /= static_cast<float>(count), m.g /= static_cast<float>(count), m.b /= static_cast<float>(count);
    return m;
}

// Green has to lead both other channels by more than 30 of 255, so (60, 95, 60) passes while any
// grey, white or black fails.
bool Greenish(Mean m) {
    return m.g > m.r + 30.f && m.g > m.b + 30.f;
}

class SettingsPanelShot : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = backend::HeadlessRenderer::Create();
        ASSERT_NE(renderer, nullptr);
        engine = rig.emplace(store, testing_support::RigSetup{.fonts = &fonts}).engine.get();
        // The two settings start out opposite, so one frame shows both looks. They are stored
        // before LoadNow, which runs the builder that makes the panel.
        store.SetInt(trove::PlayerPrefKeys::Sound, 1);
        store.SetInt(trove::PlayerPrefKeys::Vibrate, 0);
        // The builder only runs on loading, and panel stays null until then.
        engine->Scenes().Register("Shot", [this](eng::Scene& scene, eng::LoadSteps&) {
            // A stand-in for the home screen behind the panel.
            eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "HomeCanvas");
            eng::Textures& textures = scene.GetEngine().GetTextures();
            auto sky = textures.SpriteOf(textures.GetOrCreate("shot:sky", [] {
                return eng::VerticalGradient(16, 960, eng::Color::Hex(0x22184d), eng::Color::Hex(0x5a3a8c));
            }));
            eng::ui::RectOf(trove::uikit::Picture(scene, "Background", &canvas, {}, sky).GetGameObject())
                .SetStretch();
            panel = &trove::BuildSettingsPanel(scene, &canvas);
            panel->SetActive(true);
        });
        ASSERT_NE(engine->Scenes().LoadNow("Shot"), nullptr);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when an ASSERT in SetUp fails, so engine may still be
        // null here.
        if (engine) engine->Shutdown();
    }

    eng::Image Draw() {
        // One step of a sixtieth of a second runs before rendering, so a click made since the last
        // call is handled by the engine before the pixels are read.
        engine->Frame(1.f / 60.f);
        engine->Render(*renderer);
        return renderer->ReadPixels();
    }
    // The path is looked up from the panel, not the canvas. A missing object fails the test but
    // yields an empty rect, so the run goes on without a null dereference.
    eng::RectF RectOf(const std::string& path) const {
        eng::GameObject* o = panel->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? eng::ui::RectOf(*o).ScreenRect() : eng::RectF{};
    }

    std::unique_ptr<backend::HeadlessRenderer> renderer;
    backend::SdlFonts fonts;
    eng::MemorySettingsStore store;
    // Declared after the fonts, whose address it is given, so it is destroyed before them.
    std::optional<testing_support::Rig> rig;
    // Borrowed from the rig, which owns the engine.
    eng::Engine* engine = nullptr;
    eng::GameObject* panel = nullptr;
};

TEST_F(SettingsPanelShot, SwitchesShowTheirStateAndFlipWhenTapped) {
    eng::Image frame = Draw();
    EXPECT_TRUE(renderer->SavePng(trove_test::ShotPath("settings_panel.png")));
    // The rect of a look is the same whether it is shown or not.
    const eng::RectF soundSwitch = RectOf("Card/SoundToggle/SoundOn");
    const eng::RectF vibrationSwitch = RectOf("Card/VibrationToggle/VibrationOn");
    EXPECT_TRUE(Greenish(MeanColour(frame, soundSwitch))) << "sound is on";
    EXPECT_FALSE(Greenish(MeanColour(frame, vibrationSwitch))) << "vibration is off";

    // Clicking both switches swaps the expected colours, so a look that ignores its setting fails
    // in one of the two frames.
    panel->Find("Card/SoundToggle")->GetComponent<eng::ui::Button>()->Click();
    panel->Find("Card/VibrationToggle")->GetComponent<eng::ui::Button>()->Click();
    frame = Draw();
    EXPECT_TRUE(renderer->SavePng(trove_test::ShotPath("settings_panel_flipped.png")));
    EXPECT_FALSE(Greenish(MeanColour(frame, soundSwitch)));
    EXPECT_TRUE(Greenish(MeanColour(frame, vibrationSwitch)));
}

}  // namespace
