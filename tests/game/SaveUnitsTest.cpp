// What a kill can leave: every state the store would have written while a level is played must be
// a whole one, with the counts agreeing with the taken objects and every earned coin paid or owed.

#include "LevelRunTestUtil.h"

#include "game/economy/OwedCoins.h"

#include <sstream>

namespace level_run {
namespace {

class SaveUnitsTest : public LevelRunTest {
  protected:
    // Checks one written state; records what is wrong with it.
    void Check(const std::vector<eng::SettingsStore::Entry>& entries) {
        ++states_;
        std::map<std::string, int> ints;
        for (const auto& e : entries)
            if (const int* i = std::get_if<int>(&e.value)) ints[e.key] = *i;
        const auto get = [&](const std::string& key) {
            auto it = ints.find(key);
            return it == ints.end() ? 0 : it->second;
        };
        int taken = 0, collected = 0;
        const std::string collectedHead = "Level: " + std::to_string(n) + " : ";
        for (const auto& [key, value] : ints) {
            if (key.ends_with("_IsTaken")) taken += value;
            if (key.starts_with(collectedHead) && key.ends_with("Collected")) collected += value;
        }
        const int total = get(Key("totalHiddenObjectsFound Level "));
        const int progress = get(Key("Level_Progress_"));
        const int picked = get(Key("Level_", "PickedItems", 1));
        const int paid = get("Coins") + get(trove::OwedCoinKeys::CoinsOwed);
        const int area = get(Key("Level", "LatestUnlockedArea"));
        std::ostringstream state;
        state << "taken " << taken << ", total " << total << ", progress " << progress << ", picked "
              << picked << ", collected " << collected << ", coins and owed " << paid << ", area " << area;
        bool whole = true;
        if (get(Key("Level", "Completed")) == 1) {
            whole = taken == 0 && total == 0 && collected == 0 && progress == thresholds_.back() &&
                    paid == progress;
        } else {
            whole = taken == total && total == progress && progress == picked && picked == collected &&
                    paid == taken && area >= 0 && area < static_cast<int>(thresholds_.size()) &&
                    (area == 0 || total >= thresholds_[static_cast<size_t>(area - 1)]) &&
                    total < thresholds_[static_cast<size_t>(area)];
        }
        if (!whole) torn_.push_back(state.str());
    }

    std::vector<int> thresholds_;
    int states_ = 0;
    std::vector<std::string> torn_;
};

TEST_F(SaveUnitsTest, EveryStateAKillCanLeaveDuringALevelIsWhole) {
    SetNetwork(false);
    Play();
    UntilPlaying();
    thresholds_ = Holder()->areaProps.AreaObjNum;
    ASSERT_GE(thresholds_.size(), 2u);
    store.onWrite = [this](const auto& entries) { Check(entries); };
    auto* ui = trove::UIManagerTrove::instance;
    // Faster than the icons fly, so coins are in the air at every write.
    for (int guard = 0; guard < 1000 && !store.HasKey(Key("Level", "Completed")); ++guard) {
        if (ui->NewAreaPanle.Resolve()->ActiveSelf()) {
            Run().OpenNextArea();
            Seconds(2.5f);
        } else if (Remaining().empty()) {
            Seconds(0.5f);
        } else {
            FindNext(0.1f);
        }
    }
    Seconds(3.f);
    store.onWrite = nullptr;
    EXPECT_EQ(Int(Key("Level", "Completed")), 1);
    EXPECT_GT(states_, thresholds_.back());
    EXPECT_TRUE(torn_.empty()) << torn_.size() << " torn states of " << states_
                               << ", the first: " << torn_[0];
    EXPECT_EQ(Int("Coins"), thresholds_.back());
    EXPECT_FALSE(store.HasKey(trove::OwedCoinKeys::CoinsOwed));
}

// A kill while icons fly: the find is kept with its coin owed, and the next start pays it once.
TEST_F(SaveUnitsTest, CoinsOfFlightsThatNeverLandedArePaidAtTheNextStart) {
    SetNetwork(false);
    Play();
    UntilPlaying();
    store.SetInt("Coins", 40);
    FindNext(0.f);
    FindNext(0.f);
    FindNext(0.3f);
    // The app dies here: what is saved is what a store on disk would hold after this frame.
    ASSERT_EQ(Int(Key("totalHiddenObjectsFound Level ")), 3);
    ASSERT_EQ(Int("Coins") + Int(trove::OwedCoinKeys::CoinsOwed), 43);
    ASSERT_GT(Int(trove::OwedCoinKeys::CoinsOwed), 0) << "the flights landed before the kill";
    run.reset();
    run = std::make_unique<GameRun>(store);
    run->Launch(trove::kGamePlayScene);
    run->Frames(2);
    EXPECT_EQ(Int("Coins"), 43);
    EXPECT_FALSE(store.HasKey(trove::OwedCoinKeys::CoinsOwed));
    run->Seconds(3.f);
    EXPECT_EQ(Int("Coins"), 43);
}

}  // namespace
}  // namespace level_run
