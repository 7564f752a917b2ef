// Touches on the first level's scene, as a person makes them: quick drags, taps near an object's
// edge, taps on what lies under the icon strip.

#include "app/Runtime.h"
#include "app/ScenarioDriver.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct PlayTouch : ::testing::Test {
    fs::path dir;
    std::unique_ptr<app::Runtime> runtime;
    std::unique_ptr<app::ScenarioDriver> driver;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("trove-play-touch-" + std::to_string(getpid()));
        fs::remove_all(dir);
        app::RuntimeOptions options;
        options.dataDir = dir.string();
        options.assetsDir = TROVE_ASSETS;
        options.seed = 7;
        std::string error;
        runtime = app::Runtime::Create(options, error);
        ASSERT_TRUE(runtime) << error;
        driver = std::make_unique<app::ScenarioDriver>(*runtime);
        for (const char* line : {"network off", "advance 10", "tap-object Volleyball", "advance 42",
                                 "expect-pref TutorialPlayed == 1", "expect-inactive TutorialPanel"}) {
            const auto answer = Run(line);
            ASSERT_EQ(answer.status, app::ScenarioDriver::Status::Ok) << line << ": " << answer.message;
        }
    }
    void TearDown() override {
        driver.reset();
        runtime.reset();
        fs::remove_all(dir);
    }
    app::CommandOutcome Run(const std::string& line) { return driver->Execute(line); }
    eng::Engine& Engine() { return runtime->Engine(); }
    void Push(eng::PointerEvent::Type type, glm::vec2 at) {
        Engine().GetInput().Push(eng::PointerEvent{type, 0, at});
    }
    void Frames(int n) { driver->Frames(n); }
    eng::Camera& Cam() { return *Engine().World().MainCamera(); }
    // Where the view is, in screen px along x.
    float ViewX() { return Cam().GetTransform().Position().x * Cam().PixelsPerUnit(); }

    // The middle of a findable object in view, clear of the interface.
    std::optional<glm::vec2> FindableInView() {
        std::optional<glm::vec2> at;
        Engine().Scenes().ActiveScene()->ForEachObject([&](eng::GameObject& o) {
            if (at || !o.ActiveInHierarchy() || !o.CompareTag("HidddenObject")) return;
            const auto r = app::ScreenRectOf(Engine(), o);
            if (!r) return;
            const glm::vec2 c{r->x + r->w * 0.5f, r->y + r->h * 0.5f};
            if (c.x < 80 || c.y < 420 || c.x > 1000 || c.y > 1400 || Engine().Ui().IsOverUi(c)) return;
            at = c;
        });
        return at;
    }
    // One finger down at `from`, moved evenly to `to` over `frames` frames and lifted there at once.
    void Flick(glm::vec2 from, glm::vec2 to, int frames) {
        Push(eng::PointerEvent::Type::Down, from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            Push(eng::PointerEvent::Type::Move, from + (to - from) * (static_cast<float>(i) / frames));
            Frames(1);
        }
        Push(eng::PointerEvent::Type::Up, to);
    }
    void CloseInAtAreaCentre() {
        ASSERT_EQ(Run("wheel 540 900 5").status, app::ScenarioDriver::Status::Ok);
        ASSERT_EQ(Run("wheel 540 900 5").status, app::ScenarioDriver::Status::Ok);
        Frames(10);
        Cam().GetTransform().SetPosition({-12.f, 0.f});  // the first area's middle: room on both sides
    }
};

}  // namespace

TEST_F(PlayTouch, EveryPressOnAFindableObjectFindsIt) {
    eng::GameObject* cross = app::FindObject(Engine(), "CrossMarker", false, false);
    ASSERT_TRUE(cross);
    const auto found = [&] { return Engine().Settings().GetInt("totalHiddenObjectsFound Level 0", 0); };
    struct Case {
        const char* what;
        int heldFrames;
        glm::vec2 wobble;
    };
    // A person's taps: quick, slow, a long look before letting go, a finger that shifts a little.
    for (const Case& c : {Case{"quick", 3, {0, 0}}, Case{"slow", 20, {0, 0}}, Case{"held 0.6 s", 36, {0, 0}},
                          Case{"held 2 s", 120, {0, 0}}, Case{"shifting", 10, {12, -10}}}) {
        const auto at = FindableInView();
        ASSERT_TRUE(at) << c.what;
        cross->SetActive(false);
        const int before = found();
        Push(eng::PointerEvent::Type::Down, *at);
        Frames(c.heldFrames);
        Push(eng::PointerEvent::Type::Move, *at + c.wobble);
        Frames(1);
        Push(eng::PointerEvent::Type::Up, *at + c.wobble);
        Frames(2);
        EXPECT_EQ(found(), before + 1) << c.what << " press at " << at->x << "," << at->y;
        EXPECT_FALSE(cross->ActiveSelf()) << c.what;
        Frames(40);
    }
    // A long press on the bare sky is a miss like a quick one.
    Push(eng::PointerEvent::Type::Down, {540, 560});
    Frames(90);
    Push(eng::PointerEvent::Type::Up, {540, 560});
    Frames(2);
    EXPECT_TRUE(cross->ActiveSelf());
}

TEST_F(PlayTouch, ADragMovesTheViewAsFarAsTheFingerAndAFlickGlidesALittle) {
    CloseInAtAreaCentre();
    const glm::vec2 from{540, 900}, to{720, 900};
    // 180 px in 0.67 s, lifted while moving: the view goes 180 px and stays.
    float start = ViewX();
    Flick(from, to, 40);
    Frames(1);
    EXPECT_NEAR(start - ViewX(), 180.f, 1.f);
    Frames(120);
    EXPECT_NEAR(start - ViewX(), 180.f, 1.f) << "no glide after an ordinary drag";

    // 180 px in 0.2 s: still an ordinary drag.
    Cam().GetTransform().SetPosition({-12.f, 0.f});
    start = ViewX();
    Flick(from, to, 12);
    Frames(120);
    EXPECT_NEAR(start - ViewX(), 180.f, 1.f);

    // A real flick, 180 px in 0.07 s: it glides on the same way, a short way, and soon stops.
    Cam().GetTransform().SetPosition({-12.f, 0.f});
    start = ViewX();
    Flick(from, to, 4);
    const float atRelease = start - ViewX();
    EXPECT_NEAR(atRelease, 180.f, 1.f);
    Frames(45);
    const float glide = start - ViewX() - atRelease;
    EXPECT_GT(glide, 20.f);
    EXPECT_LE(glide, 121.f);
    const eng::TouchCamera* touch = Cam().GetGameObject().GetComponent<eng::TouchCamera>();
    ASSERT_TRUE(touch);
    EXPECT_FALSE(touch->IsMoving()) << "a glide is over within 0.75 s";
}
