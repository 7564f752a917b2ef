/*
 * Checks how GameData sets up, reads and writes the player's saved progress. Each test starts a
 * game run over the fixture's store with a scene holding just GameData, then compares the store's
 * contents or the getters' answers. Waking GameData already writes to a store without the version
 * key, so tests that need an empty store clear it after the scene is launched, not before.
 */
#include "FirstLaunchTestUtil.h"

#include "game/core/GameData.h"

using first_launch::FirstLaunchTest;
using first_launch::GameRun;
using trove::GameData;
using trove::LevelRandomization;
using KeyValues = std::vector<std::pair<std::string, std::string>>;

namespace {

// A scene holding only the progress accessor.
void UseDataScene(GameRun& run) {
    // The scene's builder has to be registered under its name before Launch asks for that name.
    run.engine->Scenes().Register(
        "Data", [](eng::Scene& s, eng::LoadSteps&) { s.CreateObject("GameData").AddComponent<GameData>(); });
    run.Launch("Data");
}

// Values are held as text whatever their saved type. The lists are compared as vectors, so the
// order of the pairs matters, and `after` is written sorted by key.
struct InitCase {
    const char* name;
    KeyValues before;  // ints, except where noted
    KeyValues after;
};

class Initialization : public FirstLaunchTest, public ::testing::WithParamInterface<InitCase> {};

}  // namespace

TEST_P(Initialization, WritesDefaultsOnlyWithoutTheVersionKey) {
    for (const auto& [key, value] : GetParam().before) {
        // The word "text" marks the one value to be saved as a string; everything else must be a
        // number, since std::stoi throws on other input.
        if (value == "text")
            store.SetString(key, value);
        else
            store.SetInt(key, std::stoi(value));
    }
    GameRun run(store);
    UseDataScene(run);
    ASSERT_NE(GameData::instance, nullptr);
    EXPECT_EQ(Saved(), GetParam().after);
    GameData::instance->Initialization();  // a second run never changes anything
    EXPECT_EQ(Saved(), GetParam().after);
}

// Only the presence of GameVersion1 counts, not its value or type: 7 and a string both leave the
// store untouched, and missing Coins or Level are then not filled in. Without it the defaults
// replace what is there, so 40 coins become 0, while an unrelated key such as GameVersion2
// survives.
INSTANTIATE_TEST_SUITE_P(
    FirstLaunch, Initialization,
    ::testing::Values(
        InitCase{"EmptyStore", {}, {{"Coins", "0"}, {"GameVersion1", "1"}, {"Level", "1"}}},
        InitCase{"OtherKeysOnly",
                 {{"Coins", "40"}, {"GameVersion2", "1"}},
                 {{"Coins", "0"}, {"GameVersion1", "1"}, {"GameVersion2", "1"}, {"Level", "1"}}},
        InitCase{"VersionKeyAlone", {{"GameVersion1", "1"}}, {{"GameVersion1", "1"}}},
        InitCase{"VersionKeyWithProgress",
                 {{"GameVersion1", "7"}, {"Coins", "55"}, {"Level", "4"}},
                 {{"Coins", "55"}, {"GameVersion1", "7"}, {"Level", "4"}}},
        InitCase{"VersionKeyOfAnotherType", {{"GameVersion1", "text"}}, {{"GameVersion1", "text"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstLaunchTest, GettersFallBackToTheirDefaultsOnAnEmptyStore) {
    GameRun run(store);
    UseDataScene(run);
    // Launching the scene has just saved the defaults; clearing them here makes the getters use
    // their own fallbacks. GameData itself stays alive.
    store.DeleteAll();
    GameData& data = *GameData::instance;
    EXPECT_EQ(data.GetCoins(), 0);
    EXPECT_EQ(data.GetLevelNumber(), 1);
    EXPECT_EQ(data.GetLevelNumberIndex(), 1);
    EXPECT_EQ(data.GetLevelAttemptRate(), 1);
    EXPECT_EQ(data.GetGameVersionKey(1), 0);
    EXPECT_FALSE(data.GameVersionHasKey(1));
    EXPECT_FALSE(data.LevelRandomizationOrderHasKey());
    EXPECT_TRUE(data.GetLevelRandomizationOrder().order.empty());
}

TEST_F(FirstLaunchTest, SettersWriteTheSavedKeys) {
    GameRun run(store);
    UseDataScene(run);
    // Removes the defaults saved at launch, or GameVersion1 would turn up in the full listing
    // below.
    store.DeleteAll();
    GameData& data = *GameData::instance;
    data.SetCoins(12);
    data.SetLevelNumber(3);
    data.SetLevelNumberIndex(4);
    data.SetLevelAttemptRate(5);
    // The first argument becomes part of the key and the second is the value, so this saves 6
    // under GameVersion2.
    data.SetGameVerionKey(2, 6);
    data.SetLevelRandomizationOrder({{3, 1, 2}});
    EXPECT_EQ(Saved(), (KeyValues{{"Coins", "12"},
                                  {"GameVersion2", "6"},
                                  {"Level", "3"},
                                  {"LevelAttemptRate", "5"},
                                  {"LevelsIndex", "4"},
                                  {"LevelsRandomizationOrder", R"({"order":[3,1,2]})"}}));
    EXPECT_EQ(data.GetLevelRandomizationOrder(), (LevelRandomization{{3, 1, 2}}));
}

// The texts fail at different depths: not JSON, not an object, a string for the list, a wrong
// element and a fraction. One bad element empties the whole order, so [1,"a"] does not come back
// as [1].
TEST_F(FirstLaunchTest, UnreadableLevelOrderReadsAsEmpty) {
    GameRun run(store);
    UseDataScene(run);
    for (const char* text :
         {"not json", "[1,2]", R"({"order":"1,2"})", R"({"order":[1,"a"]})", R"({"order":[1.5]})"}) {
        store.SetString("LevelsRandomizationOrder", text);
        EXPECT_TRUE(GameData::instance->GetLevelRandomizationOrder().order.empty()) << text;
        EXPECT_EQ(store.GetString("LevelsRandomizationOrder"), text) << "the saved text is left alone";
    }
    EXPECT_EQ(trove::LevelRandomizationFromJson(R"({"order":[],"extra":1})"), LevelRandomization{});
}

TEST_F(FirstLaunchTest, InstanceGoesWithItsScene) {
    GameRun run(store);
    UseDataScene(run);
    EXPECT_NE(GameData::instance, nullptr);
    run.engine->Scenes().Register("Empty", [](eng::Scene& s, eng::LoadSteps&) { s.CreateObject("X"); });
    run.engine->Scenes().LoadScene("Empty");
    // The old scene's objects are checked a frame after the load is requested, so the test does
    // not depend on the switch being immediate.
    run.Frames(1);
    EXPECT_EQ(GameData::instance, nullptr);
}
