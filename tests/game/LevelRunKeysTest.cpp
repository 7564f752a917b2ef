// The level run's keys and area openings across levels, trips home and relaunches.

#include "LevelRunTestUtil.h"

#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/play/SV_ObjectIcon.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

namespace {

using level_run::LevelRunTest;

constexpr int kRoom = 5;  // editor index of the relaxing level

class LevelRunKeysTest : public LevelRunTest {
  protected:
    // Plays regular level `editorIndex` from wherever the player is; `n` becomes its level number.
    void PlayLevel(int editorIndex) {
        const eng::Handle<trove::AreaHolder> before(Holder());
        trove::SimpleLevels_LevelManager::Instance->SetlevelByCountSimple(editorIndex);
        for (int i = 0; i < 600 && (!Holder() || before.Resolve()); ++i) Frame();
        ASSERT_NE(Holder(), nullptr) << "the level never came";
        ASSERT_EQ(before.Resolve(), nullptr);
        n = Int("Level");
        ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    }
    // A fresh process over the same saved settings, past the home screen into the frontier level.
    void Relaunch() {
        run.reset();
        ASSERT_NO_FATAL_FAILURE(Play());
        ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    }
    // Finds until `count` objects of the level are found.
    void FindUntil(int count) {
        for (int guard = 0; guard < 400 && Run().totalHiddenObjectsFound < count; ++guard) {
            if (Remaining().empty())
                Seconds(0.25f);
            else
                FindNext(0.05f);
        }
        ASSERT_EQ(Run().totalHiddenObjectsFound, count);
    }
    // Finds everything, opening each area as the player's button does, until the level completes.
    void Complete() {
        auto* ui = trove::UIManagerTrove::instance;
        for (int guard = 0; guard < 3000 && Run().gameStatus == trove::GameStatus::PLAYING; ++guard) {
            if (ui->NewAreaPanle.Resolve()->ActiveSelf()) {
                Run().OpenNextArea();
                Seconds(2.5f);
            } else if (Remaining().empty()) {
                Seconds(0.25f);
            } else {
                FindNext(0.05f);
            }
        }
        ASSERT_EQ(Run().gameStatus, trove::GameStatus::NEXT);
        Seconds(1.f);
    }
    [[nodiscard]] std::vector<std::string> CountersOf(int level) const {
        std::vector<std::string> out;
        const std::string head = "Level: " + std::to_string(level) + " : ";
        for (const auto& e : store.All())
            if (e.key.rfind(head, 0) == 0) out.push_back(e.key);
        return out;
    }
};

// --- The relaxing level's own area opening ---------------------------------------------------------

enum class Away { Home, Relaunch };

class RelaxingOpening : public LevelRunKeysTest, public ::testing::WithParamInterface<Away> {};

// Left in the two seconds between the area's last find and its opening, the level opens that
// area when it is played again, in the same run or after a relaunch.
TEST_P(RelaxingOpening, ALevelLeftBeforeItsAreaOpenedOpensItOnReturn) {
    SetNetwork(false);
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    ASSERT_NO_FATAL_FAILURE(PlayLevel(kRoom));
    ASSERT_TRUE(Holder()->isRelaxingLevel);
    const int threshold = Holder()->areaProps.AreaObjNum[0];
    ASSERT_NO_FATAL_FAILURE(FindUntil(threshold));
    Seconds(0.5f);
    if (GetParam() == Away::Home) {
        trove::UIManagerTrove::instance->BackToHome();
        Seconds(3.f);
    } else {
        ASSERT_NO_FATAL_FAILURE(Relaunch());
    }
    EXPECT_EQ(Int(Key("Level", "LatestUnlockedArea")), 0) << "no area opens while the level is away";

    ASSERT_NO_FATAL_FAILURE(PlayLevel(kRoom));
    EXPECT_EQ(Run().totalHiddenObjectsFound, threshold);
    Seconds(3.f);
    EXPECT_EQ(Holder()->AreaUnlockedTill, 1);
    EXPECT_EQ(Int(Key("Level", "LatestUnlockedArea")), 1);
    EXPECT_EQ(Run().maxHiddenObjectToFound, Holder()->areaProps.AreaObjNum[1]);
    EXPECT_FALSE(Remaining().empty()) << "the new area's objects are there to find";
    EXPECT_FALSE(trove::UIManagerTrove::instance->NewAreaPanle.Resolve()->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Away, RelaxingOpening, ::testing::Values(Away::Home, Away::Relaunch),
                         [](const auto& info) { return info.param == Away::Home ? "Home" : "Relaunch"; });

TEST_F(LevelRunKeysTest, AnOpeningPendingWhenAnotherLevelStartsDiesWithItsLevel) {
    SetNetwork(false);
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    ASSERT_NO_FATAL_FAILURE(PlayLevel(kRoom));
    ASSERT_NO_FATAL_FAILURE(FindUntil(Holder()->areaProps.AreaObjNum[0]));
    // The next level is set up before the relaxing level's two seconds are over.
    const eng::Handle<trove::AreaHolder> room(Holder());
    const int roomNumber = n;
    trove::SimpleLevels_LevelManager::Instance->SetlevelByCountSimple(1);
    for (int i = 0; i < 120 && (!Holder() || room.Resolve()); ++i) Frame();
    ASSERT_TRUE(Holder() && !room.Resolve()) << "the next level came too late for this test";
    n = Int("Level");
    ASSERT_NE(n, roomNumber);
    Seconds(4.f);
    EXPECT_EQ(Int(Key("Level", "LatestUnlockedArea")), 0);
    EXPECT_EQ(Holder()->AreaUnlockedTill, 0);
    EXPECT_FALSE(trove::UIManagerTrove::instance->NewAreaPanle.Resolve()->ActiveSelf());
    EXPECT_EQ(Int("Level" + std::to_string(roomNumber) + "LatestUnlockedArea"), 0)
        << "the relaxing level's area waits for its return";
}

// The level itself says it is relaxing: its icons show no counters.
TEST_F(LevelRunKeysTest, ARelaxingLevelsIconsShowNoCounters) {
    SetNetwork(false);
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    auto* ui = trove::UIManagerTrove::instance;
    ASSERT_FALSE(ui->SV_IconList.empty());
    EXPECT_TRUE(ui->IconAt(0)->textParent->ActiveInHierarchy()) << "a regular level counts";
    ASSERT_NO_FATAL_FAILURE(PlayLevel(kRoom));
    ASSERT_FALSE(ui->SV_IconList.empty());
    for (const auto& h : ui->SV_IconList)
        EXPECT_FALSE(h.Resolve()->textParent->ActiveInHierarchy()) << h.Resolve()->IconName();
}

// --- Per-icon counters on completion -----------------------------------------------------------------

TEST_F(LevelRunKeysTest, CompletingALevelKeepsTheCountersOfALevelPlayedBefore) {
    SetNetwork(false);
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    const int first = n;
    FindNext();
    const std::vector<std::string> kept = CountersOf(first);
    ASSERT_FALSE(kept.empty());
    ASSERT_NO_FATAL_FAILURE(PlayLevel(3));
    ASSERT_NE(n, first);
    ASSERT_NO_FATAL_FAILURE(Complete());
    EXPECT_EQ(Int(Key("Level", "Completed")), 1);
    EXPECT_THAT(CountersOf(n), ::testing::IsEmpty());
    EXPECT_EQ(CountersOf(first), kept);
    int found = 0;
    for (const std::string& key : kept) found += Int(key);
    EXPECT_EQ(found, 1);
}

TEST_F(LevelRunKeysTest, CompletingALevelAfterARelaunchClearsTheCountersOfTheRunBefore) {
    SetNetwork(false);
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    ASSERT_NO_FATAL_FAILURE(PlayLevel(3));
    // Every object of the scarcest kind now, so the run after the relaunch never touches its counter.
    std::map<std::string, int> kinds;
    for (const eng::GameObject* o : Remaining()) ++kinds[o->Name()];
    ASSERT_FALSE(kinds.empty());
    const auto scarcest = std::min_element(kinds.begin(), kinds.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
    const std::string kind = scarcest->first;
    for (eng::GameObject* o : Remaining())
        if (o->Name() == kind) {
            Run().OnPickItemLM(*o);
            Seconds(0.3f);
        }
    const int before = Run().totalHiddenObjectsFound;
    ASSERT_EQ(before, scarcest->second);
    ASSERT_EQ(Int(trove::CollectedKey(n, kind)), before);
    ASSERT_NO_FATAL_FAILURE(Relaunch());
    ASSERT_NO_FATAL_FAILURE(PlayLevel(3));
    EXPECT_EQ(Run().totalHiddenObjectsFound, before);
    ASSERT_NO_FATAL_FAILURE(Complete());
    EXPECT_THAT(CountersOf(n), ::testing::IsEmpty());
    // A replay starts without ticks.
    ASSERT_NO_FATAL_FAILURE(PlayLevel(3));
    for (const auto& h : trove::UIManagerTrove::instance->SV_IconList)
        EXPECT_EQ(h.Resolve()->CollectedCount(), 0) << h.Resolve()->IconName();
}

}  // namespace
