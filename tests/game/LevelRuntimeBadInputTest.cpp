// A level file that is missing, not JSON or breaks the checks: one log line naming the file and
// the fault, the loading cover stays up with a message, nothing saved changes, nothing crashes.

#include "LevelRuntimeTestUtil.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace level_runtime {
namespace {

// Feeds the regular level manager level files that each carry one fault and checks how the game
// copes. The fixture takes the shipped Room level, damages copies of it, and writes them beside an
// intact copy into a scratch assets folder, with a config whose lists make the editor index choose
// the fault. Each test then builds a LevelWorld on that folder, so files must be written first. It
// requests a level by index and looks at the load fault, the log and the cover.
nlohmann::json ShippedLevel(const std::string& file) {
    std::ifstream in(std::string(TROVE_ASSETS) + "/levels/" + file + ".json", std::ios::binary);
    return nlohmann::json::parse(in);
}

class LevelRuntimeBadInputTest : public LevelRuntimeTest {
  protected:
    // An assets folder whose regular levels are, by editor index, the files below.
    void SetUp() override {
        LevelRuntimeTest::SetUp();
        nlohmann::json room = ShippedLevel("Room");
        nlohmann::json decreasing = room;
        // A reference, so the edit below lands in the copy that is written out.
        auto& nums = decreasing["AreaHolder"]["areaProps"]["AreaObjNum"];
        // The smallest drop that counts as decreasing: if entry 0 were 10, entry 1 would become 9.
        nums[1] = nums[0].get<int>() - 1;
        nlohmann::json noAreas = room;
        noAreas.erase("areas");
        assets.Write("levels/NotJson.json", "{ \"format\": 1, \"name\": ");
        assets.Write("levels/Decreasing.json", decreasing.dump());
        assets.Write("levels/NoAreas.json", noAreas.dump());
        // This parses without error, so it gets past the syntax check and fails on the shape of
        // its top level.
        assets.Write("levels/NotAnObject.json", "[1, 2, 3]");
        assets.Write("levels/Good.json", room.dump());
        // The position here is the editor index, from 0 for Missing to 5 for Good, and the tests
        // rely on it. No file is written for Missing.
        nlohmann::json paths = nlohmann::json::array({"levels/Missing", "levels/NotJson", "levels/Decreasing",
                                                      "levels/NoAreas", "levels/NotAnObject", "levels/Good"});
        nlohmann::json names = nlohmann::json::array();
        for (const char* n : {"Missing", "NotJson", "Decreasing", "NoAreas", "NotAnObject", "Good"})
            names.push_back({{"levelName", n}, {"levelPath", std::string("levels/") + n}});
        // Both path lists are the same, so an index reaches the same file whether the manager
        // takes the main list or the alternative one.
        assets.Write("config/levels.json", nlohmann::json{{"SimpleLevels_LevelManager",
                                                           {{"withCloudsLevels", names},
                                                            {"withCloudsLevelsPath", paths},
                                                            {"withCloudsLevelsPath_oldFirstLevel", paths}}}}
                                               .dump());
    }

    ScratchAssets assets;
};

TEST_F(LevelRuntimeBadInputTest, ABrokenLevelKeepsTheCoverUpWithAMessageAndTouchesNothingSaved) {
    struct Case {
        int editorIndex;
        const char* path;
        const char* fault;  // part of the logged fault
    };
    const Case cases[] = {
        {0, "levels/Missing", "file not found"},
        {1, "levels/NotJson", "malformed JSON"},
        {2, "levels/Decreasing", "AreaObjNum decreases at entry 1"},
        {3, "levels/NoAreas", "missing field areas"},
        {4, "levels/NotAnObject", "must be a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        store.DeleteAll();
        store.SetString("LevelOrderPrefs", "Missing,NotJson,Decreasing,NoAreas,NotAnObject,Good");
        LevelWorld w(store, assets.Dir());
        w.Frames(1);
        MarkLog();
        w.regular->SetlevelByCountSimple(c.editorIndex);
        // Taken after the request because choosing a level already saves its number. The
        // comparison below therefore covers just the failed load.
        const auto before = Saved();
        // True here means that loading has ended, not that it worked; LoadFault tells the two
        // apart.
        ASSERT_TRUE(w.WaitForLevel());
        // A good level lifts its cover within 1.6 s, so a cover lifted by mistake would show by
        // now.
        w.Seconds(3.f);

        EXPECT_NE(w.regular->LoadFault().find(c.fault), std::string::npos) << w.regular->LoadFault();
        const std::vector<std::string> lines = LinesWith("cannot be loaded");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.path), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.fault), std::string::npos) << lines[0];
        EXPECT_TRUE(w.CoverShowing());
        EXPECT_EQ(w.CoverMessage(), "This level could not be loaded");
        ASSERT_NE(w.LevelParent(), nullptr);
        // The parent is made even when the load fails, and it must stay empty.
        EXPECT_EQ(w.LevelParent()->ChildCount(), 0u);
        EXPECT_EQ(Saved(), before);
    }
}

TEST_F(LevelRuntimeBadInputTest, AGoodLevelAfterABrokenOneLoadsAndLiftsTheCover) {
    LevelWorld w(store, assets.Dir());
    w.Frames(1);
    w.regular->SetlevelByCountSimple(2);
    ASSERT_TRUE(w.WaitForLevel());
    ASSERT_FALSE(w.regular->LoadFault().empty());

    w.regular->SetlevelByCountSimple(5);
    // A new request clears the old message at once, while the cover itself stays until the level
    // is in.
    EXPECT_TRUE(w.CoverShowing());
    EXPECT_EQ(w.CoverMessage(), "");
    ASSERT_TRUE(w.WaitForLevel());
    EXPECT_TRUE(w.regular->LoadFault().empty());
    ASSERT_NE(w.LevelRoot(), nullptr);
    // The file is Good.json, but its content is a copy of Room, and the root's name follows the
    // content.
    EXPECT_EQ(w.LevelRoot()->Name(), "Room");
    w.Seconds(1.6f);
    EXPECT_FALSE(w.CoverShowing());
}

TEST_F(LevelRuntimeBadInputTest, AnEditorIndexWithoutALevelSaysSoAndKeepsTheCoverUp) {
    LevelWorld w(store, assets.Dir());
    w.Frames(1);
    w.regular->SetlevelByCountSimple(9);
    // The lists end at index 5, so no load starts and there is nothing to wait for.
    EXPECT_FALSE(w.regular->IsLoading());
    EXPECT_EQ(LinesWith("no level at editor index 9").size(), 1u);
    w.Seconds(2.f);
    EXPECT_TRUE(w.CoverShowing());
    EXPECT_EQ(w.CoverMessage(), "This level could not be loaded");
}

TEST_F(LevelRuntimeBadInputTest, UnreadableLevelListsLeaveTheManagerWithoutLevels) {
    // Valid JSON with a number where a list belongs. It replaces the config from SetUp before the
    // world is built, since the lists are checked below without running a frame.
    assets.Write("config/levels.json", "{\"SimpleLevels_LevelManager\": {\"withCloudsLevelsPath\": 7}}");
    LevelWorld w(store, assets.Dir());
    EXPECT_TRUE(w.regular->withCloudsLevelsPath.empty());
    EXPECT_EQ(LinesWith("level lists in 'config/levels.json' cannot be read").size(), 1u);
    w.regular->SetTutorialLevel();
    w.Seconds(1.f);
    EXPECT_TRUE(w.CoverShowing());
    EXPECT_EQ(w.CoverMessage(), "This level could not be loaded");
}

}  // namespace
}  // namespace level_runtime
