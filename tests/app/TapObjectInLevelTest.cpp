// `tap-object` in the real game: the first level, once its tutorial is over, with one of its two
// "Kite" pushed out of the camera's reach.

#include "DrivenGame.h"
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

struct FirstLevel : testing_support::DrivenGame {
    void SetUp() override { Start("trove-tap-object", testing_support::kPastTheTutorial); }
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
