/*
 * Runs the daily and slot timer managers over a scripted clock and settings that survive a
 * relaunch. Both managers work alike: the set call loads the countdown saved under its id, or
 * saves and marks a new one when none can be read, and leaves the result in _Time. The tests then
 * advance the clock, relaunch or plant odd values, and compare the seconds left with the saved
 * text. Slot countdowns must also stay clear of the keys in which the missions bar keeps its chest
 * states.
 */
#include "TimersRig.h"

#include "game/economy/PackedDateTime.h"
#include "game/economy/TimerManagerForDailyRewardSystem.h"
#include "game/economy/TimerManagerForSlots.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace pt = trove::packed_time;
using timers_rig::kChristmasUtc;
using timers_rig::kHour;
using timers_rig::LogWindow;
using timers_rig::Rig;
using trove::TimerManagerForDailyRewardSystem;
using trove::TimerManagerForSlots;

// Measures against the rig's own clock, so the answer shrinks as a test advances it.
double Left(const Rig& r, const trove::CountdownRecord& record) {
    return record.GetTotalSeconds(r.platform);
}

TEST(DayStore, SetDayNeverRestartsARunningCountdownNotEvenAcrossARelaunch) {
    Rig r;
    auto* days = &r.Add<TimerManagerForDailyRewardSystem>("Days");
    EXPECT_FALSE(days->HasDay(0));
    days->setDay(0, 1);
    ASSERT_TRUE(days->_Time);
    // The second argument of setDay counts days: 1 gives 86,400 seconds.
    EXPECT_EQ(Left(r, *days->_Time), 86'400.0);
    EXPECT_EQ(r.settings.GetInt("DayIsStarted0"), 1);
    const std::string saved = r.settings.GetString("Day0");

    r.platform.Advance(kHour);
    // Clearing the mark by hand shows that the saved record, not this flag, decides whether a
    // countdown is running.
    r.settings.SetInt("DayIsStarted0", 0);
    days->setDay(0, 1);
    EXPECT_EQ(Left(r, *days->_Time), 23.0 * kHour);
    EXPECT_EQ(r.settings.GetString("Day0"), saved);
    EXPECT_EQ(r.settings.GetInt("DayIsStarted0"), 0) << "only a new countdown marks itself started";

    r.Relaunch();
    r.platform.Advance(kHour);
    // Components go with the relaunch and the settings stay, so the manager is added anew. Two
    // hours have now passed in total, leaving 22 of the 24.
    days = &r.Add<TimerManagerForDailyRewardSystem>("Days");
    days->setDay(0, 1);
    EXPECT_EQ(Left(r, *days->_Time), 22.0 * kHour);
    EXPECT_EQ(r.settings.GetString("Day0"), saved);
}

TEST(DayStore, SavesReadsAndDeletesRecordsById) {
    Rig r;
    auto& days = r.Add<TimerManagerForDailyRewardSystem>("Days");
    days.SaveDay(trove::RewardTimeStruct(pt::FromUnixSeconds(kChristmasUtc + 5)), 3);
    EXPECT_TRUE(days.HasDay(3));
    // Ids do not leak into each other: a record saved under 3 leaves day 0 without one.
    EXPECT_FALSE(days.HasDay(0));
    ASSERT_TRUE(days.GetDay(3));
    EXPECT_EQ(Left(r, *days.GetDay(3)), 5.0);
    days.DeleteDay(3);
    EXPECT_FALSE(days.HasDay(3));
    EXPECT_FALSE(days.GetDay(3));
}

TEST(SlotStore, SetTimeStartsOnceAndReloadsAfterwardsAcrossARelaunch) {
    Rig r;
    auto* slots = &r.Add<TimerManagerForSlots>("Slot");
    // Here the second argument is in seconds. It counts just for a new countdown; the later calls
    // with 600 load the running one, which goes from 500 to 400 across the relaunch.
    slots->setTime(1, 600);
    EXPECT_EQ(r.settings.GetInt("IsStarted1"), 1);
    r.platform.Advance(100);
    slots->setTime(1, 600);
    EXPECT_EQ(Left(r, *slots->_Time), 500.0);

    r.Relaunch();
    r.platform.Advance(100);
    slots = &r.Add<TimerManagerForSlots>("Slot");
    slots->setTime(1, 600);
    EXPECT_EQ(Left(r, *slots->_Time), 400.0);
    r.platform.Advance(400);
    // Exactly zero seconds left already counts as usable.
    EXPECT_TRUE(slots->_Time->CanBeUsed(r.platform));
}

TEST(SlotStore, SlotCountdownsAndTheBarChestStatesKeepToTheirOwnKeys) {
    Rig r;
    // The missions bar: first chest opened, second earned.
    r.settings.SetInt("Chest1", 2);
    r.settings.SetInt("Chest2", 1);
    auto& slots = r.Add<TimerManagerForSlots>("Slot");
    for (int id = 0; id < 4; ++id) slots.setTime(id, 60 * (id + 1));
    // The default of -1 tells a deleted key from a state of 0.
    EXPECT_EQ(r.settings.GetInt("Chest1", -1), 2);
    EXPECT_EQ(r.settings.GetInt("Chest2", -1), 1);
    // Slots 0 and 3 had no earlier value under these names, so their absence shows that setTime
    // writes its countdowns elsewhere.
    EXPECT_FALSE(r.settings.HasKey("Chest0"));
    EXPECT_FALSE(r.settings.HasKey("Chest3"));
    for (int id = 0; id < 4; ++id) {
        ASSERT_TRUE(slots.GetChest(id)) << id;
        EXPECT_EQ(Left(r, *slots.GetChest(id)), 60.0 * (id + 1)) << id;
    }
    // The bar writing its states again leaves the countdowns alone.
    r.settings.SetInt("Chest1", 0);
    r.settings.SetInt("Chest2", 0);
    slots.setTime(2, 9'999);
    // Slot 2 was started with 60 * 3 = 180 seconds and the clock has not moved, so the 9,999
    // passed above was ignored.
    EXPECT_EQ(Left(r, *slots._Time), 180.0);
}

TEST(SlotStore, AnOlderSavesCountdownUnderChestIdMovesOnceAndKeepsRunning) {
    Rig r;
    LogWindow log;
    // An old save kept the record's text under the key that now holds a chest state. The type
    // tells them apart: text is a countdown to move, an integer belongs to the bar.
    const trove::TimeStruct old(pt::FromUnixSeconds(kChristmasUtc + 300));
    r.settings.SetString("Chest2", old.ToJson());
    r.settings.SetInt("IsStarted2", 1);
    auto& slots = r.Add<TimerManagerForSlots>("Slot");
    slots.setTime(2, 3'600);
    EXPECT_EQ(Left(r, *slots._Time), 300.0);
    EXPECT_FALSE(r.settings.HasKey("Chest2"));
    // The text is moved unchanged, so the target stays the same instant and 300 seconds remain
    // instead of the 3,600 asked for.
    EXPECT_EQ(r.settings.GetString("ChestTimer2"), old.ToJson());
    EXPECT_EQ(log.Count("moved the countdown of slot 2"), 1);
    // The bar then writes its state there; it is never read as a countdown.
    r.settings.SetInt("Chest2", 1);
    slots.setTime(2, 3'600);
    EXPECT_EQ(Left(r, *slots._Time), 300.0);
    EXPECT_EQ(r.settings.GetInt("Chest2"), 1);
    EXPECT_EQ(log.Count("moved the countdown"), 1);
}

TEST(SlotStore, AnUnreadableOldCountdownIsDroppedAndTheSlotStartsAfresh) {
    Rig r;
    LogWindow log;
    // Sound JSON with the right member, but its value is no time. The key must still be freed for
    // the bar.
    r.settings.SetString("Chest1", "{\"_DateTimeLimit\":\"tomorrow\"}");
    auto& slots = r.Add<TimerManagerForSlots>("Slot");
    slots.setTime(1, 60);
    EXPECT_FALSE(r.settings.HasKey("Chest1"));
    EXPECT_EQ(Left(r, *slots._Time), 60.0);
    EXPECT_EQ(log.Count("unreadable countdown"), 1);
}

class DayStoreBadRecord : public ::testing::TestWithParam<const char*> {};

// GetDay reports such a record as absent without repairing it; setDay then writes a full new one,
// which the last GetDay can read.
TEST_P(DayStoreBadRecord, IsLoggedAndReplacedByAWholeNewCountdown) {
    Rig r;
    LogWindow log;
    r.settings.SetString("Day0", GetParam());
    auto& days = r.Add<TimerManagerForDailyRewardSystem>("Days");
    EXPECT_FALSE(days.GetDay(0));
    days.setDay(0, 1);
    ASSERT_TRUE(days._Time);
    EXPECT_EQ(Left(r, *days._Time), 86'400.0);
    EXPECT_EQ(r.settings.GetInt("DayIsStarted0"), 1);
    ASSERT_TRUE(days.GetDay(0));
    // Both GetDay and setDay meet the bad record, so the number of lines is left open.
    EXPECT_GE(log.Count("is unreadable"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, DayStoreBadRecord,
                         ::testing::Values("", "{", R"({"_DateTimeLimit":"-1"})",
                                           R"({"_DateTimeLimit":"-6067993060854775808"})",
                                           R"({"_DateTimeLimit":"-8584034500854775808","x":0})"));

TEST(DayStore, AnIntegerUnderTheDayKeyIsNoRecord) {
    Rig r;
    r.settings.SetInt("Day0", 7);
    auto& days = r.Add<TimerManagerForDailyRewardSystem>("Days");
    days.setDay(0, 1);
    // A value of the wrong type is treated like a missing record and a whole day starts.
    EXPECT_EQ(Left(r, *days._Time), 86'400.0);
}

TEST(DayStore, AClockSetBackNeitherRestartsNorShortensTheCountdown) {
    Rig r;
    LogWindow log;
    auto& days = r.Add<TimerManagerForDailyRewardSystem>("Days");
    days.setDay(0, 1);
    const std::string saved = r.settings.GetString("Day0");
    r.platform.Advance(-timers_rig::kDay);
    days.setDay(0, 1);
    EXPECT_EQ(r.settings.GetString("Day0"), saved);
    // The target stays fixed while the clock goes back a day, so the one day left becomes two.
    // Going forward by a day and 10 seconds then leaves 86,400 - 10 = 86,390.
    EXPECT_EQ(Left(r, *days._Time), 2.0 * timers_rig::kDay);
    EXPECT_EQ(log.Count("the clock was set back"), 1);
    r.platform.Advance(timers_rig::kDay + 10);
    EXPECT_EQ(Left(r, *days._Time), 86'390.0);
}

}  // namespace
