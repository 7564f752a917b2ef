// The very first run: the first level of the play order is loaded under a fresh level parent, the
// frozen order is written once, and the camera flies to the level's home view.

#include "LevelRuntimeTestUtil.h"

#include "engine/world/BoxCollider2D.h"
#include "game/core/PlayerPrefKeys.h"

#include <glm/geometric.hpp>

namespace level_runtime {
namespace {

using trove::PlayerPrefKeys;

class LevelRuntimeFirstRunTest : public LevelRuntimeTest {};

TEST_F(LevelRuntimeFirstRunTest, LoadsTheFirstLevelOfTheOrderUnderLevelParentAndFliesHome) {
    LevelWorld w(store);
    w.Frames(1);
    w.regular->SetTutorialLevel();
    EXPECT_TRUE(w.CoverShowing());
    ASSERT_TRUE(w.WaitForLevel());
    ASSERT_TRUE(w.regular->LoadFault().empty()) << w.regular->LoadFault();

    const std::vector<eng::GameObject*> parents = w.Tagged("LevelParent");
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents[0]->Name(), "Level Parent");
    EXPECT_EQ(parents[0]->GetTransform().Position(), glm::vec2(0.f, 0.f));
    eng::GameObject* root = w.LevelRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Parent(), parents[0]);
    EXPECT_TRUE(root->ActiveInHierarchy());
    const auto* info = root->GetComponent<trove::LevelInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->LevelName, "CityBeach");
    // Before remote configuration the early levels come from the alternative list.
    EXPECT_EQ(root->Name(), "CityBeach_oldFirstLevel");
    EXPECT_EQ(store.GetInt("Level", -1), 0);
    EXPECT_EQ(w.regular->CurrentLevel.Resolve(), info);

    trove::AreaHolder* holder = w.Holder();
    ASSERT_NE(holder, nullptr);
    const glm::vec2 home = holder->areaProps.AreaPos[0]->GetTransform().Position();
    // The view opens on the first area at once. SetupLevel comes a second after the level is
    // placed, then the move (here on the spot) takes 2 s; touch input is off while it runs.
    EXPECT_LT(glm::distance(w.CameraPosition(), home), 1e-4f);
    w.Seconds(1.f + 1.f);
    EXPECT_FALSE(w.touch->Enabled());
    EXPECT_LT(glm::distance(w.CameraPosition(), home), 1e-4f);
    w.Seconds(1.05f);
    EXPECT_LT(glm::distance(w.CameraPosition(), home), 1e-4f);
    EXPECT_TRUE(w.touch->Enabled());
    EXPECT_EQ(w.touch->boundary, holder->areaProps.areaColliders[0]->WorldBounds());
    EXPECT_EQ(w.run->gameStatus, trove::GameStatus::PLAYING);
    EXPECT_FALSE(w.CoverShowing());
}

TEST_F(LevelRuntimeFirstRunTest, WritesTheLevelOrderOnceAndAStoredOrderWins) {
    struct Case {
        const char* stored;  // null: none yet
        const char* expectOrder;
        const char* expectLevel;  // LevelInfo.LevelName of the level loaded
        int expectNumber;         // the saved level number
    };
    const Case cases[] = {
        {nullptr, "CityBeach,CityPark,MiceWorld,Island,CutiePie,Room", "CityBeach", 0},
        {"Room,CityBeach,Island", "Room,CityBeach,Island", "Room", 0},
        {"CutiePie,Room", "CutiePie,Room", "CutiePie", 0},
        // Names are compared exactly: an unknown first name falls back to editor index 0, which
        // then stands where the order puts it.
        {" Room,CityBeach", " Room,CityBeach", "CityBeach", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        store.DeleteAll();
        if (c.stored) store.SetString(PlayerPrefKeys::LevelOrderPrefs, c.stored);
        LevelWorld w(store);
        w.Frames(1);
        w.regular->SetTutorialLevel();
        ASSERT_TRUE(w.WaitForLevel());
        EXPECT_EQ(store.GetString(PlayerPrefKeys::LevelOrderPrefs), c.expectOrder);
        ASSERT_NE(w.LevelRoot(), nullptr);
        EXPECT_EQ(w.LevelRoot()->GetComponent<trove::LevelInfo>()->LevelName, c.expectLevel);
        // The first level of the order is level number 0 whatever its editor index.
        EXPECT_EQ(store.GetInt("Level", -1), c.expectNumber);
        EXPECT_EQ(w.regular->LevelOrderStrings, trove::SplitLevelOrder(c.expectOrder));
    }
}

}  // namespace
}  // namespace level_runtime
