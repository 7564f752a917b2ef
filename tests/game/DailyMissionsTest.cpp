// The daily missions: the day's draw and its restore, the seven progress reports, claims as units
// of commit, the bar's thresholds and chests, the day change and saves that do not read.

#include "MissionsRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using missions_rig::Missions;
using missions_rig::Pool;
using timers_rig::LogWindow;
using trove::CustomType;
using trove::DailyRewardManager;

TEST(DailyMissions, AFreshInstallDrawsFourDistinctMissionsThatARelaunchRestores) {
    Missions s;
    ASSERT_EQ(s.m->_Task.size(), 4u);
    EXPECT_EQ(s.Int("CanInitializeData"), 1);
    std::set<int> drawn;
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) {
        // Each row saves the pool index of its mission under its own number; four different values
        // in the set mean that no mission was drawn twice.
        drawn.insert(s.Int(std::to_string(i) + "RandomizedNum", -1));
        const auto& task = s.m->_Task[static_cast<size_t>(i)];
        const int q = s.Int(s.Keys(i).quantityToGiven);
        EXPECT_GE(q, 1);
        // MaxNumber is exclusive: a mission with a MaxNumber of 5 gets a target from 1 to 4.
        EXPECT_LE(q, task->MaxNumber - 1) << trove::CustomTypeName(task->type);
        EXPECT_NE(task->taskDiscription.find(std::to_string(q)), std::string::npos) << task->taskDiscription;
        texts.push_back(task->taskDiscription);
    }
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_EQ(s.m->TaskDefinerText.size(), 4u);

    // Progress made before the relaunch shows that restoring the draw does not start its missions
    // over.
    s.Complete(0);
    const int done = s.Int(s.Keys(0).CurrentQuantity);
    s.Relaunch();
    ASSERT_EQ(s.m->_Task.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.m->_Task[static_cast<size_t>(i)]->taskDiscription, texts[static_cast<size_t>(i)]);
    EXPECT_EQ(s.Int(s.Keys(0).CurrentQuantity), done);
    EXPECT_EQ(s.Int("TotalCompleted"), 1);
}

TEST(DailyMissions, TheDescriptionsReadAsTheyAlwaysHave) {
    Missions s(Pool(7));
    // Targets are saved per kind of mission, not per row, so the key comes from the type's name.
    // Writing a target does not touch the text already built, which is why SetDiscription runs
    // again below.
    for (const auto& task : s.m->_Task)
        s.r.settings.SetInt(trove::MissionKeysFor(trove::CustomTypeName(task->type)).quantityToGiven, 3);
    // The texts are compared to the letter, including the leading space of the Collect line and
    // the kinds that take no plural.
    const std::pair<CustomType, const char*> cases[] = {{CustomType::Compass, "Use 3 Compass"},
                                                        {CustomType::Magnifier, "Use 3 Magnifiers"},
                                                        {CustomType::CollectThings, " Collect 3 Items"},
                                                        {CustomType::WatchAds, "Watch 3 Rewarded Ads"},
                                                        {CustomType::SpecialChalange, "Play 3 Special Mode"},
                                                        {CustomType::HardChalange, "Play 3 Hard Mode"},
                                                        {CustomType::Time, "Use 3 Timer"}};
    // Tasks are matched by type because the place of a kind in the draw is not fixed.
    for (const auto& [type, text] : cases)
        for (const auto& task : s.m->_Task)
            if (task->type == type) {
                task->SetDiscription();
                EXPECT_EQ(task->taskDiscription, text);
            }
}

TEST(DailyMissions, ATargetOfOneReadsInTheSingular) {
    Missions s(Pool(7));
    for (const auto& task : s.m->_Task)
        s.r.settings.SetInt(trove::MissionKeysFor(trove::CustomTypeName(task->type)).quantityToGiven, 1);
    // With a target of 1, Magnifiers, Items and Ads lose their plural s; the other four read just
    // as they do with 3.
    const std::pair<CustomType, const char*> cases[] = {{CustomType::Compass, "Use 1 Compass"},
                                                        {CustomType::Magnifier, "Use 1 Magnifier"},
                                                        {CustomType::CollectThings, " Collect 1 Item"},
                                                        {CustomType::WatchAds, "Watch 1 Rewarded Ad"},
                                                        {CustomType::SpecialChalange, "Play 1 Special Mode"},
                                                        {CustomType::HardChalange, "Play 1 Hard Mode"},
                                                        {CustomType::Time, "Use 1 Timer"}};
    for (const auto& [type, text] : cases)
        for (const auto& task : s.m->_Task)
            if (task->type == type) {
                task->SetDiscription();
                EXPECT_EQ(task->taskDiscription, text);
            }
}

TEST(DailyMissions, EachHookCountsItsOwnKindOnly) {
    Missions s(Pool(7));
    ASSERT_EQ(s.m->_Task.size(), 7u);
    // Pairs each hook with the name that starts its kind's settings keys, so a hook wired to the
    // wrong kind shows up in the loop.
    const std::pair<void (DailyRewardManager::*)(), const char*> hooks[] = {
        {&DailyRewardManager::Use_Compass, "Compass"},
        {&DailyRewardManager::Use_Magnifier, "Magnifier"},
        {&DailyRewardManager::Collect_Item, "CollectThings"},
        {&DailyRewardManager::Watch_RewardedAds, "WatchAds"},
        {&DailyRewardManager::Special_Chalange, "SpecialChalange"},
        {&DailyRewardManager::Hard_Chalange, "HardChalange"},
        {&DailyRewardManager::Use_Timer, "Time"}};
    for (size_t called = 0; called < std::size(hooks); ++called) {
        (s.m->*hooks[called].first)();
        // After each call all seven counters are read: those reported so far must stand at 1 and
        // the rest at 0. This also catches a hook that raises an earlier kind a second time.
        for (size_t k = 0; k < std::size(hooks); ++k)
            EXPECT_EQ(s.Int(std::string(hooks[k].second) + "CurrentQuantity"), k <= called ? 1 : 0)
                << hooks[called].second << " reported, " << hooks[k].second << " read";
    }
}

TEST(DailyMissions, AMissionStopsAtItsTargetAndCompletesOnce) {
    Missions s;
    const trove::MissionKeys keys = s.Keys(1);
    // Changed after the draw and still obeyed, since a report reads its target from the settings.
    // Of the six reports the first three count, and the others must raise neither the quantity nor
    // TotalCompleted.
    s.r.settings.SetInt(keys.quantityToGiven, 3);
    const auto type = s.m->_Task[1]->type;
    for (int i = 0; i < 6; ++i) s.m->Progress(type);
    EXPECT_EQ(s.Int(keys.CurrentQuantity), 3);
    EXPECT_EQ(s.Int(keys.isCompleted), 1);
    EXPECT_EQ(s.Int("TotalCompleted"), 1);
}

TEST(DailyMissions, AKindNotDrawnTodayChangesNothing) {
    nlohmann::json pool = Pool(4);
    // Six kinds remain to draw four from, so a timer mission cannot come up by chance.
    pool["AllTasks"].erase(6);  // no timer mission
    Missions s(pool);
    // Lets the first frames pass before the snapshot, so that a write made while starting is not
    // blamed on Use_Timer.
    s.Frames(2);
    const auto before = s.r.settings.All();
    s.m->Use_Timer();
    const auto after = s.r.settings.All();
    ASSERT_EQ(before.size(), after.size());
    // Compares entry by entry, which relies on All() listing the settings in the same order both
    // times.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].key, after[i].key);
        EXPECT_EQ(before[i].value, after[i].value) << before[i].key;
    }
}

TEST(DailyMissions, ClaimsMoveTheBarAQuarterAtATimeAndEarnTheChestsAtHalfAndFull) {
    Missions s;
    // The bar and both chests as expected after each claim. A chest state is 0 before it is
    // earned, 1 once earned and 2 once opened; the first is earned at 0.5 and the second at 1.
    const struct {
        float fill;
        int chest1, chest2;
    } steps[] = {{0.25f, 0, 0}, {0.5f, 1, 0}, {0.75f, 1, 0}, {1.f, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        s.Complete(i);
        s.Row(i)->MewFillBar();
        // The press takes effect after the claim delay and the bar then needs its own time to
        // fill, so both are waited out with 0.1 seconds to spare.
        s.Seconds(DailyRewardManager::kBarSeconds + trove::DailyTaskDefinerSc::kClaimDelay + 0.1f);
        EXPECT_FLOAT_EQ(s.m->TargetFill(), steps[i].fill) << "claim " << i + 1;
        EXPECT_EQ(s.Int("Chest1"), steps[i].chest1) << "claim " << i + 1;
        EXPECT_EQ(s.Int("Chest2"), steps[i].chest2) << "claim " << i + 1;
        EXPECT_EQ(s.Int("TotalClaimed"), i + 1);
    }
}

TEST(DailyMissions, EveryStateAKillCanLeaveDuringAClaimCountsEachClaimOnce) {
    Missions s;
    s.Complete(0);
    s.Complete(1);
    int states = 0;
    std::vector<std::string> torn;
    // Called with the saved entries at each write, each a state a killed game could leave behind.
    // In every one TotalClaimed must equal the number of missions marked as claimed; a write
    // holding just one of the two would lose a claim or allow a second.
    s.r.settings.onWrite = [&](const std::vector<eng::SettingsStore::Entry>& entries) {
        ++states;
        int claimedTotal = 0, marks = 0;
        for (const auto& e : entries) {
            const int* v = std::get_if<int>(&e.value);
            if (!v) continue;
            // Tested first because TotalClaimed itself ends in "Claimed" and, at 1, would
            // otherwise be counted as a mission's mark.
            if (e.key == "TotalClaimed")
                claimedTotal = *v;
            else if (e.key.ends_with("Claimed") && *v == 1)
                ++marks;
        }
        if (claimedTotal != marks)
            torn.push_back(std::to_string(claimedTotal) + " claims, " + std::to_string(marks) + " marks");
    };
    for (int i = 0; i < 2; ++i) {
        s.Row(i)->MewFillBar();
        s.Row(i)->MewFillBar();  // a second press while it is being claimed
        for (int f = 0; f < 60; ++f) s.Frames(1);
    }
    // The callback refers to locals declared after the rig, which are destroyed before it, so it
    // is removed before anything can write during teardown.
    s.r.settings.onWrite = nullptr;
    // Without a single write the check for torn states would pass on nothing.
    EXPECT_GT(states, 0);
    // The message is evaluated just when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(torn.empty()) << torn.front();
    EXPECT_EQ(s.Int("TotalClaimed"), 2);
    EXPECT_FALSE(s.m->Claim(0)) << "a claimed mission claims nothing more";
    EXPECT_FALSE(s.m->Claim(2)) << "an unfinished mission has nothing to claim";
    EXPECT_EQ(s.Int("TotalClaimed"), 2);
}

TEST(DailyMissions, AnOpenedBarChestNeverComesBack) {
    Missions s;
    // Two claims of four bring the bar to half, where the first chest is earned.
    for (int i = 0; i < 2; ++i) {
        s.Complete(i);
        ASSERT_TRUE(s.m->Claim(i));
    }
    s.m->GiveChestOnFillMainBar();
    ASSERT_EQ(s.Int("Chest1"), 1);
    // SelectChest counts from 0 while the keys count from 1, so this opens Chest1.
    s.m->SelectChest(0);
    EXPECT_EQ(s.Int("Chest1"), 2);
    EXPECT_EQ(s.r.settings.GetString("OpeningChest"), "Bar");
    s.m->SelectChest(0);  // pressed again: nothing more opens
    for (int i = 2; i < 4; ++i) {
        s.Complete(i);
        ASSERT_TRUE(s.m->Claim(i));
    }
    // Fills the bar and awards chests again, now at full. Chest1 has passed its threshold long
    // ago, and its 2 must not fall back to 1, which would let it be opened again; Chest2 moves
    // from 0 to 1.
    s.m->FillMainBar();
    s.m->GiveChestOnFillMainBar();
    s.Relaunch();
    EXPECT_EQ(s.Int("Chest1"), 2);
    EXPECT_EQ(s.Int("Chest2"), 1);
    s.m->SelectChest(1);
    s.m->SelectChest(1);
    EXPECT_EQ(s.Int("Chest2"), 2);
}

TEST(DailyMissions, LocalMidnightOnTheEngineClockDrawsANewDay) {
    Missions s;
    s.Complete(0);
    // Gives the day change something to clear: a completed mission, a claim and the count of each.
    ASSERT_TRUE(s.m->Claim(0));
    const std::string before = s.r.settings.GetString("LastCheckedDate");
    s.r.platform.SetUtc(timers_rig::kChristmasUtc + timers_rig::kDay);  // the next midnight
    s.Frames(1);
    EXPECT_NE(s.r.settings.GetString("LastCheckedDate"), before);
    EXPECT_EQ(s.Int("TotalClaimed"), 0);
    EXPECT_EQ(s.Int("TotalCompleted"), 0);
    EXPECT_EQ(s.Int("Chest1"), 0);
    EXPECT_EQ(s.Int("CanInitializeData"), 1);
    ASSERT_EQ(s.m->_Task.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Keys(i) follows the new draw, which may hold a kind completed the day before, so its old
        // progress must be gone as well.
        EXPECT_EQ(s.Int(s.Keys(i).CurrentQuantity), 0);
        EXPECT_EQ(s.Int(s.Keys(i).Claimed), 0);
    }
    // A day back changes nothing.
    s.r.platform.SetUtc(timers_rig::kChristmasUtc);
    // Completed after the clock went back: a redraw in the next five frames would clear the mark
    // checked below.
    s.Complete(0);
    s.Frames(5);
    EXPECT_EQ(s.Int(s.Keys(0).isCompleted), 1);
}

// Saves a player's phone may hold that the game never writes.
TEST(DailyMissions, SavesThatDoNotReadGiveAFreshDrawAndNeverASecondPayout) {
    // One way to damage a saved draw: a label for failures, the change to the settings, and a
    // piece of the log line that must report it.
    struct Case {
        const char* what;
        std::function<void(eng::SettingsStore&)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"a pool index out of range", [](eng::SettingsStore& st) { st.SetInt("0RandomizedNum", 99); },
         "0RandomizedNum"},
        {"a negative pool index", [](eng::SettingsStore& st) { st.SetInt("2RandomizedNum", -3); },
         "2RandomizedNum"},
        {"an index that is text", [](eng::SettingsStore& st) { st.SetString("1RandomizedNum", "x"); },
         "1RandomizedNum"},
        {"two rows on one mission",
         [](eng::SettingsStore& st) { st.SetInt("3RandomizedNum", st.GetInt("0RandomizedNum")); }, "repeats"},
    };
    for (const Case& c : cases) {
        Missions s;
        // Each round first earns a claim and sets a chest as opened, so that there is something
        // the redraw could wrongly pay out again.
        s.Complete(0);
        ASSERT_TRUE(s.m->Claim(0));
        s.r.settings.SetInt("Chest1", 2);
        // Damaged before the relaunch, as the draw is read back when the manager starts. One bad
        // row is enough to replace the whole draw.
        c.spoil(s.r.settings);
        LogWindow log;
        s.Relaunch();
        EXPECT_GE(log.Count(c.logged), 1) << c.what;
        ASSERT_EQ(s.m->_Task.size(), 4u) << c.what;
        std::set<int> drawn;
        for (int i = 0; i < 4; ++i) drawn.insert(s.Int(std::to_string(i) + "RandomizedNum", -1));
        EXPECT_EQ(drawn.size(), 4u) << c.what;
        // The set is sorted, so its first and last values bound the rest: each index must lie in 0
        // to 6, within the pool of seven.
        EXPECT_EQ(*drawn.begin() >= 0 && *drawn.rbegin() < 7, true) << c.what;
        EXPECT_EQ(s.Int("Chest1"), 2) << c.what << ": an opened chest stays opened";
        // The missions are new but the day's claim count is kept, so the bar does not start from
        // empty and pay its chests once more.
        EXPECT_EQ(s.Int("TotalClaimed"), 1) << c.what;
    }
}

TEST(DailyMissions, ANegativeClaimCountReadsAsTheClaimsMarked) {
    Missions s;
    s.Complete(0);
    s.Complete(1);
    ASSERT_TRUE(s.m->Claim(0));
    s.r.settings.SetInt("TotalClaimed", -5);
    // A negative count shows an empty bar, not one filled below zero.
    EXPECT_FLOAT_EQ(s.m->TargetFill(), 0.f);
    ASSERT_TRUE(s.m->Claim(1));
    // The claim counts the marks afresh, one from row 0 and one from row 1. Adding to the stored
    // value would have given -5 + 1 = -4.
    EXPECT_EQ(s.Int("TotalClaimed"), 2);
    // Read right after Claim, with no call to GiveChestOnFillMainBar: reaching half earns the
    // chest within the claim itself.
    EXPECT_EQ(s.Int("Chest1"), 1);
}

}  // namespace
