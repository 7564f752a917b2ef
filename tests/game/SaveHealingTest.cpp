// Saves torn by the older game (an object saved as taken, its counts and what followed not yet)
// heal when the level starts again, and the level plays on to its end.

#include "LevelRunTestUtil.h"

#include "game/play/SV_ObjectIcon.h"

namespace level_run {
namespace {

enum class TornFind { Third, LastOfTheFirstArea, LastOfTheLevel };

class SaveHealing : public LevelRunTest, public ::testing::WithParamInterface<TornFind> {
  protected:
    // Plays finds (opening areas as a player does) until `count` have been made.
    void FindUntil(int count) {
        auto* ui = trove::UIManagerTrove::instance;
        for (int guard = 0; guard < 1000 && Run().totalHiddenObjectsFound < count; ++guard) {
            if (ui->NewAreaPanle.Resolve()->ActiveSelf()) {
                Run().OpenNextArea();
                Seconds(2.5f);
            } else {
                FindNext(0.3f);
            }
        }
        Seconds(1.f);
    }
    // Plays every object left; the number of finds it took.
    int FindTheRest() {
        auto* ui = trove::UIManagerTrove::instance;
        int finds = 0;
        for (int guard = 0; guard < 1000 && !store.HasKey(Key("Level", "Completed")); ++guard) {
            if (ui->NewAreaPanle.Resolve()->ActiveSelf()) {
                Run().OpenNextArea();
                Seconds(2.5f);
            } else if (!Remaining().empty()) {
                FindNext(0.3f);
                ++finds;
            } else {
                Seconds(0.5f);
            }
        }
        Seconds(2.f);
        return finds;
    }
};

TEST_P(SaveHealing, TheCountsFollowTheTakenObjectsAndTheLevelEnds) {
    SetNetwork(false);
    Play();
    UntilPlaying();
    const std::vector<int> thresholds = Holder()->areaProps.AreaObjNum;
    ASSERT_GE(thresholds.size(), 2u);
    const int all = thresholds.back();
    const int k = GetParam() == TornFind::Third                ? 3
                  : GetParam() == TornFind::LastOfTheFirstArea ? thresholds[0]
                                                               : all;
    FindUntil(k - 1);
    // The k-th find as a kill left it: the object saved as taken and its picked count, nothing else.
    eng::GameObject* torn = Remaining().front();
    const std::string name = torn->Name();
    const int collectedBefore = Int(trove::CollectedKey(n, name));
    store.SetInt(trove::Env_ObjectToFind::TakenKeyOf(*torn), 1);
    store.SetInt(Key("Level_", "PickedItems", 1), Int(Key("Level_", "PickedItems", 1)) + 1);
    ASSERT_EQ(Int(Key("totalHiddenObjectsFound Level ")), k - 1);
    const int areaBefore = Int(Key("Level", "LatestUnlockedArea"));

    run.reset();
    Play();
    Seconds(3.5f);
    if (GetParam() == TornFind::LastOfTheLevel) {
        // Nothing is left to find: the level ends by itself.
        EXPECT_EQ(Int(Key("Level", "Completed")), 1);
        EXPECT_EQ(Int(Key("totalHiddenObjectsFound Level ")), 0);
        EXPECT_EQ(Int(Key("Level_Progress_")), all);
        Seconds(2.f);
        EXPECT_TRUE(trove::GameManager::instance->IsLevelCompleteState());
        return;
    }
    EXPECT_EQ(Run().totalHiddenObjectsFound, k);
    EXPECT_EQ(Int(Key("totalHiddenObjectsFound Level ")), k);
    EXPECT_EQ(Int(Key("Level_Progress_")), k);
    EXPECT_EQ(Int(trove::CollectedKey(n, name)), collectedBefore + 1);
    EXPECT_EQ(Int(Key("Level_", "PickedItems", 1)), k);
    EXPECT_EQ(Int(Key("Level", "LatestUnlockedArea")),
              GetParam() == TornFind::LastOfTheFirstArea ? areaBefore + 1 : areaBefore);
    EXPECT_TRUE(Logged("LevelSaveHealing: level " + std::to_string(n)));

    EXPECT_EQ(FindTheRest(), all - k);
    EXPECT_EQ(Int(Key("Level", "Completed")), 1);
    EXPECT_EQ(Int(Key("Level_Progress_")), all);
}

INSTANTIATE_TEST_SUITE_P(Kills, SaveHealing,
                         ::testing::Values(TornFind::Third, TornFind::LastOfTheFirstArea,
                                           TornFind::LastOfTheLevel),
                         [](const auto& info) {
                             switch (info.param) {
                                 case TornFind::Third:
                                     return std::string("Third");
                                 case TornFind::LastOfTheFirstArea:
                                     return std::string("LastOfTheFirstArea");
                                 case TornFind::LastOfTheLevel:
                                     return std::string("LastOfTheLevel");
                             }
                             return std::string("Unknown");
                         });

// A whole save is left as it is: nothing is written and nothing logged.
TEST_F(LevelRunTest, AWholeSaveIsNotTouchedWhenTheLevelStartsAgain) {
    SetNetwork(false);
    Play();
    UntilPlaying();
    for (int i = 0; i < 4; ++i) FindNext(0.3f);
    Seconds(2.f);
    run.reset();
    Play();
    EXPECT_FALSE(Logged("LevelSaveHealing"));
    EXPECT_EQ(Int(Key("totalHiddenObjectsFound Level ")), 4);
    EXPECT_EQ(Int(Key("Level_Progress_")), 4);
}

}  // namespace
}  // namespace level_run
