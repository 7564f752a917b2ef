// `tap-object` in the real game: the first level, once its tutorial is over, with one of its two
// "Kite" pushed out of the camera's reach.

#include "app/Runtime.h"
#include "app/ScenarioDriver.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/prefs/SettingsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct FirstLevel : ::testing::Test {
    fs::path dir;
    std::unique_ptr<app::Runtime> runtime;
    std::unique_ptr<app::ScenarioDriver> driver;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("trove-tap-object-" + std::to_string(getpid()));
        fs::remove_all(dir);
        app::RuntimeOptions options;
        options.dataDir = dir.string();
        options.assetsDir = TROVE_ASSETS;
        options.seed = 7;
        std::string error;
        runtime = app::Runtime::Create(options, error);
        ASSERT_TRUE(runtime) << error;
        driver = std::make_unique<app::ScenarioDriver>(*runtime);
        // The tutorial's one find, then its list hint and the pinch demonstration.
        for (const char* line : {"advance 10", "tap-object Volleyball", "advance 42",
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
    eng::SettingsStore& Prefs() { return runtime->Engine().Settings(); }
};

}  // namespace

TEST_F(FirstLevel, TapObjectFindsTheKiteWithinReachWhenTheFirstIsOutOfIt) {
    // Both of area 1 are findable; the first in the hierarchy goes far below the beach.
    eng::GameObject* first =
        app::FindObject(runtime->Engine(), "CityBeach_oldFirstLevel Area 1/Kites/Kite[0]", true);
    eng::GameObject* second =
        app::FindObject(runtime->Engine(), "CityBeach_oldFirstLevel Area 1/Kites/Kite[1]", true);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->CompareTag("HidddenObject") && second->CompareTag("HidddenObject"));
    first->GetTransform().SetPosition({-9.7f, -60.f});

    const auto answer = Run("tap-object Kite");
    EXPECT_EQ(answer.status, app::ScenarioDriver::Status::Ok) << answer.message;
    Run("advance 0.5");
    EXPECT_EQ(Prefs().GetInt("totalHiddenObjectsFound Level 0", 0), 2);
    EXPECT_EQ(Prefs().GetInt("CityBeach_oldFirstLevel Area 1_Kite1_IsTaken", 0), 1);
    EXPECT_EQ(Prefs().GetInt("CityBeach_oldFirstLevel Area 1_Kite0_IsTaken", 0), 0);
    EXPECT_TRUE(first->ActiveInHierarchy());

    // The one left is out of reach: an answer that says so, and nothing counted.
    const auto none = Run("tap-object \"Area 1/Kites/Kite\"");
    EXPECT_EQ(none.message, "no active world object named 'Area 1/Kites/Kite'")
        << "a path's steps are whole names";
    const auto far = Run("tap-object \"CityBeach_oldFirstLevel Area 1/Kites/Kite\"");
    EXPECT_EQ(far.message, "cannot bring 'CityBeach_oldFirstLevel Area 1/Kites/Kite' into view");
    EXPECT_EQ(Prefs().GetInt("totalHiddenObjectsFound Level 0", 0), 2);
}
