/*
 * Checks when a new local day is announced, how the 24-hour countdown runs and what the clock text
 * shows. The tests move the platform's clock, run frames and then read the saved keys, the texts
 * and a counter fed by the DayChanged callback. Settings outlive a relaunch but scene objects do
 * not, so the helpers build their components again afterwards. State that a start should find has
 * to be saved before the component's first frame.
 */
#include "TimersRig.h"

#include "engine/ui/Text.h"
#include "game/economy/Date.h"
#include "game/economy/DateCalculator.h"
#include "game/economy/DateCounter.h"
#include "game/economy/Date_Counter_for_Shop_Manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using timers_rig::kChristmasUtc;
using timers_rig::kDay;
using timers_rig::kHour;
using timers_rig::LogWindow;
using timers_rig::Rig;
using trove::DateCalculator;

// Local time two hours ahead of UTC, so local midnight is not UTC midnight.
constexpr int64_t kOffset = 2 * kHour;
// 2026-12-25 00:00:00 local.
constexpr int64_t kLocalChristmas = kChristmasUtc - kOffset;

// A missions screen with its day detector, counting the day changes it announces.
struct Missions {
    // Starts at 10:00 local time by default, which leaves 14 hours to the next midnight.
    explicit Missions(int64_t utc = kLocalChristmas + 10 * kHour) : r(utc, kOffset) {}
    // Subscribes before a frame has run, so the check made on the first frame is counted as well.
    void Open() {
        detector = &r.Add<DateCalculator>("DateCalculator");
        detector->DayChanged.Add([this] { ++changes; });
    }
    // The counter of changes is deliberately not reset: a test sees the sum over its launches. The
    // detector pointer is replaced, since the old scene is gone.
    void Relaunch() {
        r.Relaunch();
        Open();
    }
    [[nodiscard]] std::string Saved() const { return r.settings.GetString("LastCheckedDate"); }

    Rig r;
    DateCalculator* detector = nullptr;
    int changes = 0;
};

TEST(DayChange, AFirstInstallStartsTheFirstDayOnItsFirstFrame) {
    Missions m;
    m.Open();
    m.r.Frames(1);
    EXPECT_EQ(m.changes, 1);
    EXPECT_EQ(m.Saved(), "2026-12-25 00:00:00");
    // The default of -1 separates a 0 that was written from a key that was never saved.
    EXPECT_EQ(m.r.settings.GetInt("CanInitializeData", -1), 0);
    EXPECT_EQ(m.r.settings.GetInt("DateChecked", -1), 0);
    EXPECT_EQ(m.r.settings.GetInt("DayIsStarted0", -1), 0);
    EXPECT_GE(m.r.settings.SaveCount(), 1) << "the new date is written through at once";
    m.r.Frames(120);
    EXPECT_EQ(m.changes, 1);
}

TEST(DayChange, YesterdaysDateStartsANewDayOnTheFirstFrameAndTodaysDoesNot) {
    Missions m;
    m.r.settings.SetString("LastCheckedDate", "2026-12-24 00:00:00");
    m.r.settings.SetInt("CanInitializeData", 1);
    m.Open();
    m.r.Frames(1);
    EXPECT_EQ(m.changes, 1);
    EXPECT_EQ(m.Saved(), "2026-12-25 00:00:00");
    EXPECT_EQ(m.r.settings.GetInt("CanInitializeData", -1), 0);

    // Stands for missions already drawn today. A relaunch on the same date must leave the 1 alone,
    // or the day's missions would be drawn again.
    m.r.settings.SetInt("CanInitializeData", 1);
    m.Relaunch();
    m.r.Frames(5);
    EXPECT_EQ(m.changes, 1);
    EXPECT_EQ(m.r.settings.GetInt("CanInitializeData", -1), 1);
}

TEST(DayChange, LocalMidnightIsNoticedWithinOneFrame) {
    Missions m(kLocalChristmas + kDay - 1);  // 23:59:59 local
    m.Open();
    m.r.Frames(2);
    // This one change is the first install. The 30 frames after it stay within 23:59:59 and must
    // add none.
    ASSERT_EQ(m.changes, 1);
    m.r.Frames(30);
    EXPECT_EQ(m.changes, 1);
    m.r.platform.Advance(1);
    m.r.Frames(1);
    EXPECT_EQ(m.changes, 2);
    EXPECT_EQ(m.Saved(), "2026-12-26 00:00:00");
    m.r.Frames(120);
    EXPECT_EQ(m.changes, 2);
}

TEST(DayChange, TheFirstStartOnALaterDayIsANewDay) {
    Missions m;
    m.Open();
    m.r.Frames(1);
    // From the 25th to the 28th. The three days passed count as one change, so the total is 2 and
    // not 4.
    m.r.platform.Advance(3 * kDay);
    m.Relaunch();
    m.r.Frames(1);
    EXPECT_EQ(m.changes, 2) << "the first install, then this launch";
    EXPECT_EQ(m.Saved(), "2026-12-28 00:00:00");
}

TEST(DayChange, AClockSetADayBackChangesNothingAndPuttingItRightGivesNoExtraDay) {
    Missions m;
    m.Open();
    m.r.Frames(1);
    // Drops the change from the first install, so the checks below start from zero.
    m.changes = 0;
    m.r.settings.SetInt("CanInitializeData", 1);
    LogWindow log;
    m.r.platform.Advance(-kDay);
    m.r.Frames(60);
    m.Relaunch();
    m.r.Frames(60);
    EXPECT_EQ(m.changes, 0);
    EXPECT_EQ(m.Saved(), "2026-12-25 00:00:00");
    EXPECT_EQ(m.r.settings.GetInt("CanInitializeData"), 1);
    // One line for 120 frames behind the saved date, with a relaunch in between: the warning must
    // not repeat on each check.
    EXPECT_EQ(log.Count("the clock is behind"), 1);

    // Back to the 25th, which is still the saved date, so no new day. Had the detector saved the
    // 24th while the clock was behind, this step would have counted as one.
    m.r.platform.Advance(kDay);
    m.r.Frames(60);
    EXPECT_EQ(m.changes, 0);
    m.r.platform.Advance(kDay);
    m.r.Frames(1);
    EXPECT_EQ(m.changes, 1);
}

class DayChangeUnreadableDate : public ::testing::TestWithParam<const char*> {};

// An unreadable date cannot tell whether a day has passed. The detector then keeps the missions
// and saves today, so a damaged key is no way to a new day. That save is also why the log line
// appears once and not on each of the 30 frames.
TEST_P(DayChangeUnreadableDate, KeepsTheDaysMissionsAndSavesTodayWithoutANewDay) {
    Missions m;
    m.r.settings.SetString("LastCheckedDate", GetParam());
    m.r.settings.SetInt("CanInitializeData", 1);
    LogWindow log;
    m.Open();
    m.r.Frames(30);
    EXPECT_EQ(m.changes, 0);
    EXPECT_EQ(m.r.settings.GetInt("CanInitializeData"), 1);
    EXPECT_EQ(m.Saved(), "2026-12-25 00:00:00");
    EXPECT_EQ(log.Count("is no date"), 1);
    // The next midnight is a day change as usual.
    m.r.platform.Advance(14 * kHour);
    m.r.Frames(1);
    EXPECT_EQ(m.changes, 1);
}

// Among the entries are other date layouts, a month 13 with a day 40, a time with a zone offset
// and a correct date followed by extra text. The last one shows that the whole string has to
// match, not just its beginning.
INSTANTIATE_TEST_SUITE_P(Table, DayChangeUnreadableDate,
                         ::testing::Values("", "12/25/2026 12:00:00 AM", "25.12.2026 00:00:00",
                                           "2026-13-40 00:00:00", "2026-12-24T00:00:00+05:00", "yesterday",
                                           "2026-12-24 00:00:00 trailing"));

// The number looks like a date but is stored as an integer. It must be handled like unreadable
// text: no change, and today saved over it as a string.
TEST(DayChange, ADateSavedWithAnotherTypeIsUnreadableToo) {
    Missions m;
    m.r.settings.SetInt("LastCheckedDate", 20261224);
    m.Open();
    m.r.Frames(3);
    EXPECT_EQ(m.changes, 0);
    EXPECT_EQ(m.Saved(), "2026-12-25 00:00:00");
}

TEST(DayChange, AHandlingFlagLeftSetDoesNotStopTheChecks) {
    Missions m(kLocalChristmas + kDay - 1);
    m.r.settings.SetString("LastCheckedDate", "2026-12-25 00:00:00");
    // As a run would leave it that ended while a change was being handled. If the detector waited
    // for the flag to clear, no later midnight would be noticed; instead it clears it itself.
    m.r.settings.SetInt("DateChecked", 1);
    m.Open();
    m.r.Frames(2);
    EXPECT_EQ(m.r.settings.GetInt("DateChecked", -1), 0);
    m.r.platform.Advance(1);
    m.r.Frames(1);
    EXPECT_EQ(m.changes, 1);
}

TEST(DayChange, TheShopsDetectorKeepsToItsOwnKeys) {
    Rig r(kLocalChristmas + 10 * kHour, kOffset);
    r.settings.SetString("LastCheckedDatefor_Shop_Manager", "2026-12-24 00:00:00");
    int shopChanges = 0;
    auto& shop = r.Add<trove::Date_Counter_for_Shop_Manager>("ShopDays");
    EXPECT_EQ(trove::Date_Counter_for_Shop_Manager::instance, &shop);
    shop.DayChanged.Add([&] { ++shopChanges; });
    r.Frames(2);
    EXPECT_EQ(shopChanges, 1);
    EXPECT_EQ(r.settings.GetString("LastCheckedDatefor_Shop_Manager"), "2026-12-25 00:00:00");
    EXPECT_EQ(r.settings.GetInt("CanInitializeDatafor_Shop_Manager", -1), 0);
    EXPECT_EQ(r.settings.GetInt("DateCheckedfor_Shop_Manager", -1), 0);
    EXPECT_EQ(r.settings.GetInt("DayIsStartedfor_Shop_Manager0", -1), 0);
    // The detectors differ only by the suffix on their keys here. If the shop's one wrote a plain
    // key, it would start a new day for the missions as well.
    for (const char* key : {"LastCheckedDate", "CanInitializeData", "DateChecked", "DayIsStarted0"})
        EXPECT_FALSE(r.settings.HasKey(key)) << key;
}

// The missions' 24-hour countdown on its text.
struct Countdown {
    explicit Countdown(int64_t utc) : r(utc, kOffset) { Open(); }
    // Called by the constructor and again after a relaunch. The object stays inactive until the
    // text and the listener are attached, so the counter does not start without them.
    void Open() {
        text = &r.scene->CreateObject("Timer").AddComponent<eng::ui::Text>("");
        eng::GameObject& o = r.scene->CreateObject("DateCounter");
        o.SetActive(false);
        counter = &o.AddComponent<trove::DateCounter>();
        counter->timerDisplayer = text;
        counter->DayChanged.Add([this] { ++ends; });
        o.SetActive(true);
    }
    Rig r;
    eng::ui::Text* text = nullptr;
    trove::DateCounter* counter = nullptr;
    int ends = 0;
};

TEST(DayCountdown, RunsTwentyFourHoursAcrossARelaunchAndStartsOverWhenItEnds) {
    Countdown c(kLocalChristmas + 10 * kHour);  // 10:00:00 local
    c.r.Frames(1);
    c.r.platform.Advance(1);
    c.r.Frames(1);
    EXPECT_EQ(c.text->GetText(), "23:59:59");
    EXPECT_EQ(c.r.settings.GetInt("DayIsStarted0"), 1);

    // The clock moves before the relaunch, so these hours pass with the old scene running no
    // frame. 12 hours and 1 second have gone by since the start, which leaves 11:59:59.
    c.r.platform.Advance(12 * kHour);
    c.r.Relaunch();
    c.Open();
    c.r.Frames(2);
    EXPECT_EQ(c.text->GetText(), "11:59:59");

    // Brings the total to 23:59:59, one second before the end.
    c.r.platform.Advance(12 * kHour - 2);
    c.r.Frames(1);
    EXPECT_EQ(c.text->GetText(), "00:00:01");
    c.r.settings.SetInt("CanInitializeData", 1);
    c.r.platform.Advance(1);  // 10:00:00 the next day
    c.r.Frames(1);
    EXPECT_EQ(c.ends, 1);
    EXPECT_EQ(c.r.settings.GetInt("CanInitializeData", -1), 0);
    // Checked before it is followed on the next line. The full 86,400 seconds show that the new
    // countdown began in the same frame the old one ended, with no time lost.
    ASSERT_TRUE(c.counter->_Time);
    EXPECT_EQ(c.counter->_Time->GetTotalSeconds(c.r.platform), 86'400.0);
    EXPECT_EQ(c.r.settings.GetInt("DayIsStarted0"), 1);
    c.r.Frames(60);
    EXPECT_EQ(c.ends, 1);
}

struct ClockCase {
    eng::DateTime local;
    const char* shown;
};

class ClockDisplay : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockDisplay, ShowsDayMonthYearAndTheTwelveHourClock) {
    EXPECT_EQ(trove::Date::ClockText(GetParam().local), GetParam().shown);
}

// Covers the turns of the twelve-hour clock: hour 0 shows as 12 AM, 12 as 12 PM and 23 as 11 PM. 2
// January gives 02-01, so the day comes first, and year 999 is padded to four digits.
INSTANTIATE_TEST_SUITE_P(Table, ClockDisplay,
                         ::testing::Values(ClockCase{{2026, 12, 25, 0, 5, 9}, "25-12-2026   12:05:09 AM"},
                                           ClockCase{{2026, 1, 2, 11, 59, 59}, "02-01-2026   11:59:59 AM"},
                                           ClockCase{{2026, 7, 4, 12, 0, 0}, "04-07-2026   12:00:00 PM"},
                                           ClockCase{{999, 3, 9, 23, 1, 2}, "09-03-0999   11:01:02 PM"}));

TEST(ClockDisplay, FollowsTheDeviceClockInLocalTime) {
    Rig r(kLocalChristmas + 13 * kHour + 30, kOffset);
    auto& text = r.scene->CreateObject("Clock").AddComponent<eng::ui::Text>("");
    auto& date = r.Add<trove::Date>("Date");
    date.largeText = &text;
    r.Frames(1);
    EXPECT_EQ(text.GetText(), "25-12-2026   01:00:30 PM");
    // Twelve hours on from 13:00:30 crosses local midnight, so the date, the hour and the AM/PM
    // mark all have to follow.
    r.platform.Advance(12 * kHour);
    r.Frames(1);
    EXPECT_EQ(text.GetText(), "26-12-2026   01:00:30 AM");
    EXPECT_EQ(trove::Date::currentdate, (eng::DateTime{2026, 12, 26, 1, 0, 30}));
}

// Three cases with different answers: a saved instant gives the seconds since then, a key never
// saved counts from the start of the calendar, and unreadable text gives 0 with a log line.
TEST(ClockDisplay, TellsTheSecondsSinceASavedInstant) {
    Rig r;
    auto& date = r.Add<trove::Date>("Date");
    date.savedate("LastGift");
    EXPECT_EQ(r.settings.GetString("LastGift").front(), '-');
    r.platform.Advance(75);
    EXPECT_EQ(date.checkdate("LastGift"), 75);
    // Never saved: counted from the first tick of the calendar, a tick short of whole seconds.
    EXPECT_EQ(date.checkdate("Never"), kChristmasUtc + 75 + 62'135'596'800 - 1);
    LogWindow log;
    r.settings.SetString("Broken", "soon");
    EXPECT_EQ(date.checkdate("Broken"), 0);
    EXPECT_EQ(log.Count("is no saved time"), 1);
}

}  // namespace
