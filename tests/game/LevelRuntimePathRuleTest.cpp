// Which file serves a requested level, and which level number it is saved under.

#include "LevelRuntimeTestUtil.h"

#include "game/flow/LevelManager.h"

namespace level_runtime {
namespace {

using trove::GameMode;
using trove::LevelPathList;

// Checks which list a level's file comes from, which number the level is saved under, and what
// happens when requests follow each other. Two plain functions make the first two choices and are
// tested by table; the fixture tests then follow the same rules through a running level manager,
// reading the result from the level root's name and the stored Level value. File and number are
// separate: the editor index picks the entry in a list, while the play order gives a regular level
// its number. The last tests request a second level over a loaded one and over one still loading.
TEST(LevelRuntimePathRule, EarlyRegularLevelsTakeTheAlternativeListUnlessFirstLevelABIsOne) {
    struct Case {
        GameMode mode;
        int editorIndex;
        double firstLevelAB;
        LevelPathList expect;
    };
    // The rows sit on the edges of the rule: regular indices 0 to 3 and 9 take the alternative
    // list, while 4, 5 and 10 do not. Only a value of exactly 1 switches it off, so 0.5 and 2
    // change nothing. The other modes listed stay on the main list.
    const Case cases[] = {
        {GameMode::Regular, 0, 0, LevelPathList::OldFirstLevel},
        {GameMode::Regular, 1, 0, LevelPathList::OldFirstLevel},
        {GameMode::Regular, 2, 0, LevelPathList::OldFirstLevel},
        {GameMode::Regular, 3, 0, LevelPathList::OldFirstLevel},
        {GameMode::Regular, 4, 0, LevelPathList::Main},
        {GameMode::Regular, 5, 0, LevelPathList::Main},
        {GameMode::Regular, 9, 0, LevelPathList::OldFirstLevel},
        {GameMode::Regular, 10, 0, LevelPathList::Main},
        {GameMode::Regular, 2, 1, LevelPathList::Main},
        {GameMode::Regular, 9, 1, LevelPathList::Main},
        {GameMode::Regular, 2, 2, LevelPathList::OldFirstLevel},
        {GameMode::Regular, 0, 0.5, LevelPathList::OldFirstLevel},
        {GameMode::Ch_Hard, 0, 0, LevelPathList::Main},
        {GameMode::Ch_Hard, 9, 0, LevelPathList::Main},
        {GameMode::CH_Special, 2, 0, LevelPathList::Main},
        {GameMode::Premium, 1, 0, LevelPathList::Main},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(trove::GameModeName(c.mode)) + " " + std::to_string(c.editorIndex) + " AB " +
                     std::to_string(c.firstLevelAB));
        EXPECT_EQ(trove::ChooseLevelPathList(c.mode, c.editorIndex, c.firstLevelAB), c.expect);
    }
}

TEST(LevelRuntimePathRule, OnlyRegularNonWordLevelsAreNumberedByTheirPlaceInTheOrder) {
    // Adding 100 shows where a number came from: index 3 gives 103 if the order was asked and 3 if
    // the index was used as it is.
    const auto placeInOrder = [](int editorIndex) { return 100 + editorIndex; };
    struct Case {
        GameMode mode;
        bool word;
        int expect;
    };
    const Case cases[] = {{GameMode::Regular, false, 103},
                          {GameMode::Regular, true, 3},
                          {GameMode::Ch_Hard, false, 3},
                          {GameMode::CH_Special, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(trove::GameModeName(c.mode)) + (c.word ? " word" : ""));
        EXPECT_EQ(trove::LevelNumberFor(c.mode, c.word, 3, placeInOrder), c.expect);
    }
}

class LevelRuntimePathRuleTest : public LevelRuntimeTest {};

TEST_F(LevelRuntimePathRuleTest, RegularLevelsLoadTheirFileAndAreSavedUnderTheirOrderPosition) {
    // The order before remote configuration: CityBeach, CityPark, MiceWorld, Island, CutiePie, Room.
    struct Case {
        int editorIndex;
        const char* file;  // the level root is named after its file
        int levelNumber;
    };
    // Index 1 shows both rules at once: it is low enough for the alternative Island file, and
    // Island stands fourth in the order, so it is saved as 3.
    const Case cases[] = {{0, "CityBeach_oldFirstLevel", 0},
                          {1, "Island_oldFirstLevel", 3},
                          {2, "MiceWorld_oldFirstLevel", 2},
                          {3, "CutiePie_oldFirstLevel", 4},
                          {4, "CityPark", 1},
                          {5, "Room", 5}};
    // One world serves all the cases, so every request after the first also has to replace a
    // loaded level.
    LevelWorld w(store);
    w.Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editorIndex);
        w.regular->SetlevelByCountSimple(c.editorIndex);
        ASSERT_TRUE(w.WaitForLevel());
        ASSERT_NE(w.LevelRoot(), nullptr);
        EXPECT_EQ(w.LevelRoot()->Name(), c.file);
        EXPECT_EQ(store.GetInt("Level", -1), c.levelNumber);
        // The run keeps the editor index while the store keeps the place in the order: for
        // CityPark these are 4 and 1.
        EXPECT_EQ(w.run->currentLevelNum, c.editorIndex);
        EXPECT_EQ(w.game->gamemode, GameMode::Regular);
        EXPECT_TRUE(w.game->IsGamePlayState());
        EXPECT_EQ(w.game->CurrentLevelManager.Resolve(), w.regular);
        EXPECT_EQ(w.Tagged("LevelParent").size(), 1u);
    }
}

TEST_F(LevelRuntimePathRuleTest, ChallengeLevelsUseTheMainListAndTheirOwnIndexAsNumber) {
    LevelWorld w(store);
    w.Frames(1);
    // The mode is set before the request because it decides both the list and the number.
    w.game->gamemode = GameMode::Ch_Hard;
    w.regular->SetlevelByCount_LevelManager_Simple(1);
    ASSERT_TRUE(w.WaitForLevel());
    ASSERT_NE(w.LevelRoot(), nullptr);
    // A regular request for index 1 would give Island_oldFirstLevel, saved as 3.
    EXPECT_EQ(w.LevelRoot()->Name(), "Island");
    EXPECT_EQ(store.GetInt("Level", -1), 1);
}

TEST_F(LevelRuntimePathRuleTest, StartingASecondLevelDestroysTheFirstBeforeTheNewOneArrives) {
    LevelWorld w(store);
    w.Frames(1);
    w.regular->SetlevelByCountSimple(4);
    ASSERT_TRUE(w.WaitForLevel());
    // Handles and not pointers: a handle tests false once its object is destroyed, where a raw
    // pointer would dangle.
    const eng::Handle<eng::GameObject> firstParent = w.LevelParent();
    const eng::Handle<eng::GameObject> firstLevel = w.LevelRoot();
    // Without this, an empty handle would pass the destruction check below.
    ASSERT_TRUE(firstLevel);

    w.regular->SetlevelByCountSimple(5);
    w.Frame();
    // The old parent and its level are gone after one frame, while the new asset is still on its
    // way: a fresh, empty parent stands alone.
    EXPECT_FALSE(firstParent);
    EXPECT_FALSE(firstLevel);
    // Proves that the checks fall in the gap between the two levels, before the new one has
    // arrived.
    EXPECT_TRUE(w.regular->IsLoading());
    ASSERT_EQ(w.Tagged("LevelParent").size(), 1u);
    EXPECT_EQ(w.LevelParent()->ChildCount(), 0u);

    ASSERT_TRUE(w.WaitForLevel());
    ASSERT_NE(w.LevelRoot(), nullptr);
    EXPECT_EQ(w.LevelRoot()->Name(), "Room");
    EXPECT_EQ(w.Tagged("LevelParent").size(), 1u);
}

TEST_F(LevelRuntimePathRuleTest, AnOverlappingRequestReplacesTheOneInFlight) {
    LevelWorld w(store);
    w.Frames(1);
    // Two requests in one frame: only the second level is ever built.
    w.regular->SetlevelByCountSimple(4);
    // No frame runs between the requests, so the first load is still open when the second replaces
    // it.
    w.regular->SetlevelByCountSimple(5);
    ASSERT_TRUE(w.WaitForLevel());
    // Leaves time for the dropped load to turn up late; if it did, the parent would have a second
    // child.
    w.Seconds(0.5f);
    ASSERT_EQ(w.Tagged("LevelParent").size(), 1u);
    ASSERT_EQ(w.LevelParent()->ChildCount(), 1u);
    EXPECT_EQ(w.LevelRoot()->Name(), "Room");
}

}  // namespace
}  // namespace level_runtime
