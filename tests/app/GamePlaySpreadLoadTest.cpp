// The game scene loaded in the background a step a frame comes out as the one built at once, and
// stays asleep until it is let in.

#include "backend/sdl/SdlFonts.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/scenes/Scenes.h"
#include "game/shell/ResourceLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the game scene twice, once in a single call and once spread over frames, and compares the
// two as lists of text lines. Each Game is a full engine over in-memory settings and a fixed
// clock, and its constructor takes the load budget that decides how much is built per frame. The
// game keeps static state, so the first Game must be gone before the second starts. The background
// load is held just short of activation to show that nothing in it wakes early.
constexpr float kFrame = 1.f / 60.f;

// A fresh process with the game's scenes, its clock at a fixed moment.
struct Game {
    explicit Game(std::chrono::microseconds budget) {
        // These statics outlive an engine. Without the reset, the second Game would start from
        // what the first one left behind and the two scenes could differ for that reason alone.
        trove::GameManager::firstOpen = false;
        trove::ResourceLoader::Pool.clear();
        platform.SetUtc(1'766'000'000);
        eng::EngineServices s;
        s.platform = &platform;
        s.settings = &settings;
        s.fonts = &fonts;
        s.assetsDir = TROVE_ASSETS;
        engine = std::make_unique<eng::Engine>(s);
        engine->Scenes().SetLoadBudget(budget);
        trove::RegisterScenes(engine->Scenes());
    }
    // Shuts the engine down while the platform, settings and fonts it was given pointers to are
    // still alive. The engine is also declared after them, so it is destroyed first.
    ~Game() { engine->Shutdown(); }

    eng::ScriptablePlatform platform{"1.0.0"};
    eng::MemorySettingsStore settings;
    backend::SdlFonts fonts;
    std::unique_ptr<eng::Engine> engine;
};

// Every object of the scene as a line: its path, whether it is on, its components, the picture and
// the words it shows.
std::vector<std::string> Describe(const eng::Scene& scene) {
    std::vector<std::string> lines;
    scene.ForEachObject([&](eng::GameObject& o) {
        std::string line = o.Path() + (o.ActiveSelf() ? " on" : " off");
        for (const auto& c : o.Components()) {
            line += std::string(" ") + c->TypeName();
            // The texture is named by its key, because pointers would differ between the two
            // engines. An image without a texture shows as "-".
            if (const auto* image = dynamic_cast<const eng::ui::Image*>(c.get()))
                line += "[" + (image->sprite.texture ? image->sprite.texture->Key() : std::string("-")) + "]";
            if (const auto* text = dynamic_cast<const eng::ui::Text*>(c.get()))
                line += "'" + text->text + "'";
        }
        lines.push_back(std::move(line));
    });
    return lines;
}

TEST(GamePlaySpreadLoad, ABackgroundLoadAStepAFrameBuildsTheSameSceneAsOneGoAndWaitsAsleep) {
    eng::logging::Setup("", false);
    std::vector<std::string> atOnce;
    {
        Game game(eng::SceneManager::kWholeLoads);
        eng::Scene* scene = game.engine->Scenes().LoadNow(trove::kGamePlayScene);
        ASSERT_NE(scene, nullptr);
        atOnce = Describe(*scene);
    }
    // Guards the final comparison: two empty or nearly empty lists would also be equal.
    ASSERT_GT(atOnce.size(), 500u);

    // A zero budget is used up by any step, so each frame does one step and the load is cut as
    // finely as it can be.
    Game game(std::chrono::microseconds(0));
    auto& scenes = game.engine->Scenes();
    scenes.Register("Start", [](eng::Scene& s, eng::LoadSteps&) { s.CreateObject("Splash"); });
    scenes.LoadNow("Start");
    auto op = scenes.LoadSceneAsync(trove::kGamePlayScene);
    ASSERT_TRUE(op);
    // Must be cleared before the first frame runs, or the scene could activate as soon as it is
    // built.
    op->allowSceneActivation = false;
    int frames = 0;
    // Progress of 0.9 means built but not yet let in. The frame limit keeps a stalled load from
    // hanging the test.
    while (op->Progress() < 0.9f && frames < 5000) {
        game.engine->Frame(kFrame);
        ++frames;
        ASSERT_EQ(trove::GameManager::instance, nullptr) << "woke before activation, frame " << frames;
    }
    EXPECT_GT(frames, 200) << "one step a frame: the build is cut into many";
    // One more frame after the build is complete shows that the scene goes on waiting, with Start
    // still active.
    game.engine->Frame(kFrame);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Start");
    EXPECT_EQ(trove::GameManager::instance, nullptr);

    op->allowSceneActivation = true;
    game.engine->Frame(kFrame);
    ASSERT_TRUE(op->IsDone());
    ASSERT_EQ(scenes.ActiveScene()->Name(), trove::kGamePlayScene);
    EXPECT_NE(trove::GameManager::instance, nullptr);
    EXPECT_EQ(Describe(*scenes.ActiveScene()), atOnce);
}

}  // namespace
