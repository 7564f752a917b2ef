// The player is told once, on screen and by a toast, when progress cannot be saved.

#include "ShotPath.h"
#include "backend/headless/HeadlessRenderer.h"
#include "backend/sdl/SdlFonts.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "game/scenes/Scenes.h"
#include "game/shell/SaveProblemNotice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Steps an engine on the splash scene by hand and flips the failure flags of its in-memory store,
// as a failing or damaged save would. The result is read in two places: the toasts the scriptable
// platform has recorded, and the notice's line among the objects that survive scene changes. Each
// test first provokes the notice, then lets six seconds pass and checks that it has gone without
// being told again.
constexpr float kFrame = 1.f / 60.f;

class SaveProblemNoticeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::logging::Setup("", false);
        eng::EngineServices s;
        s.platform = &platform;
        s.settings = &settings;
        s.fonts = &fonts;
        s.assetsDir = TROVE_ASSETS;
        engine = std::make_unique<eng::Engine>(s);
        trove::RegisterScenes(engine->Scenes());
        ASSERT_NE(engine->Scenes().LoadNow(trove::kSplashScene), nullptr);
        Seconds(0.5f);
    }
    void TearDown() override {
        if (engine) engine->Shutdown();
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame, so 0.1 s is 6 frames and 0.5 s is 30 even
        // if the float quotient lands just under the whole number.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) engine->Frame(kFrame);
    }
    [[nodiscard]] int Toasts(const std::string& text = trove::SaveProblemNotice::kCannotSaveText) const {
        const auto& all = platform.Toasts();
        return static_cast<int>(std::count(all.begin(), all.end(), text));
    }
    [[nodiscard]] bool LineShown() {
        // The search goes through the survivors because the line must be found whichever scene is
        // active; a line that does not exist counts as not shown.
        eng::GameObject* line = engine->Scenes().Survivors().Find("SaveProblemCanvas/SaveProblemLine");
        return line && line->ActiveInHierarchy();
    }

    // The engine is given plain pointers to these services, so they stand before it: members are
    // destroyed in reverse order and the engine goes first.
    eng::ScriptablePlatform platform{"1.0.0"};
    eng::MemorySettingsStore settings;
    backend::SdlFonts fonts;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(SaveProblemNoticeTest, FailingSavesAreToldOnceOnScreenAndByAToast) {
    EXPECT_FALSE(LineShown());
    EXPECT_EQ(Toasts(), 0);

    settings.SetSavesFailing(true);
    Seconds(0.1f);
    EXPECT_EQ(Toasts(), 1);
    EXPECT_TRUE(LineShown());
    auto renderer = backend::HeadlessRenderer::Create({1080, 1920}, {1080, 1920});
    ASSERT_NE(renderer, nullptr);
    engine->Render(*renderer);
    EXPECT_TRUE(renderer->SavePng(trove_test::ShotPath("save_problem_notice.png"), {540, 960}));

    // It goes by itself, stays through scene changes, and is not told again in this run.
    Seconds(6.f);
    EXPECT_FALSE(LineShown());
    // Saving recovers and fails again, and the scene is loaded anew. A notice that followed each
    // change of the flag or each scene would raise a second toast here.
    settings.SetSavesFailing(false);
    Seconds(0.5f);
    settings.SetSavesFailing(true);
    engine->Scenes().LoadScene(trove::kSplashScene);
    Seconds(1.f);
    EXPECT_EQ(Toasts(), 1);
    EXPECT_FALSE(LineShown());
    // The canvas is still there although its line is hidden, so the false from LineShown above
    // does not come from a destroyed notice.
    EXPECT_NE(engine->Scenes().Survivors().Find("SaveProblemCanvas"), nullptr);
    EXPECT_EQ(Toasts(trove::SaveProblemNotice::kLostText), 0);
}

TEST_F(SaveProblemNoticeTest, ProgressFoundDamagedWithSomethingLostIsToldOnce) {
    settings.SetLostSavedData(true);
    Seconds(0.1f);
    EXPECT_EQ(Toasts(trove::SaveProblemNotice::kLostText), 1);
    EXPECT_TRUE(LineShown());
    auto renderer = backend::HeadlessRenderer::Create({1080, 1920}, {1080, 1920});
    ASSERT_NE(renderer, nullptr);
    engine->Render(*renderer);
    EXPECT_TRUE(renderer->SavePng(trove_test::ShotPath("save_problem_lost.png"), {540, 960}));
    Seconds(6.f);
    EXPECT_FALSE(LineShown());
    EXPECT_EQ(Toasts(trove::SaveProblemNotice::kLostText), 1);
    EXPECT_EQ(Toasts(), 0);
}

}  // namespace
