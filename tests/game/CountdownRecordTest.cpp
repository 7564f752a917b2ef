/*
 * Checks the countdown records on their own, without a scene or a settings store. A record keeps a
 * target time as packed text, and its reading methods take the device whose clock and zone they
 * measure against, so the tests move that clock and read the same record again. The rest covers
 * the texts made from the remaining ticks, the JSON form, and how unreadable targets are refused
 * or replaced.
 */
#include "TimersRig.h"

#include "engine/platform/ScriptablePlatform.h"
#include "game/economy/PackedDateTime.h"
#include "game/economy/RewardTimeStruct.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace pt = trove::packed_time;
using timers_rig::kChristmasUtc;
using trove::RemainingTimeText;
using trove::RewardTimeStruct;

pt::Ticks Seconds(int64_t s) {
    return pt::Ticks{s * pt::kTicksPerSecond};
}

// The four texts expected for one remaining time. Minutes show mm:ss, hours hh:mm:ss and days
// dd:hh:mm, and units above the largest field are dropped. For 93,784 seconds, which is 86,400 +
// 7,200 + 180 + 4, they are 03:04, 02:03:04 and 01:02:03, with 04 for the seconds alone.
struct TextCase {
    const char* what;
    pt::Ticks left;
    const char* minutes;
    const char* hours;
    const char* days;
    const char* seconds;
};

class CountdownTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(CountdownTexts, ShowTwoDigitFieldsOfTheSizeOfWhatIsLeft) {
    const TextCase c = GetParam();
    EXPECT_EQ(RemainingTimeText::MinutesSeconds(c.left), c.minutes) << c.what;
    EXPECT_EQ(RemainingTimeText::Hours(c.left), c.hours) << c.what;
    EXPECT_EQ(RemainingTimeText::Days(c.left), c.days) << c.what;
    EXPECT_EQ(RemainingTimeText::OnlySeconds(c.left), c.seconds) << c.what;
}

// The rows sit on the edges of the format: time past the target prints as its size without a sign,
// so -3,665 seconds reads 01:01:05; a part of a second is cut and not rounded up; and a day count
// above 99 widens its field to three digits.
INSTANTIATE_TEST_SUITE_P(
    Table, CountdownTexts,
    ::testing::Values(
        TextCase{"ended", Seconds(0), "00:00", "00:00:00", "00:00:00", "00"},
        TextCase{"a day less a second", Seconds(86'399), "59:59", "23:59:59", "00:23:59", "59"},
        TextCase{"1 d 2 h 3 min 4 s", Seconds(93'784), "03:04", "02:03:04", "01:02:03", "04"},
        TextCase{"a whole day drops out of the hours", Seconds(86'400), "00:00", "00:00:00", "01:00:00",
                 "00"},
        TextCase{"overrun of 1 h 1 min 5 s", Seconds(-3'665), "01:05", "01:01:05", "00:01:01", "05"},
        TextCase{"fractions are cut", pt::Ticks{9'999'999}, "00:00", "00:00:00", "00:00:00", "00"},
        TextCase{"three-digit days", Seconds(123 * 86'400 + 59), "00:59", "00:00:59", "123:00:00", "59"}));

// A device standing at midnight UTC on 25 December 2026 with no zone offset, so local and UTC
// readings agree until a test changes the offset.
struct Clocked {
    Clocked() {
        device.SetUtc(kChristmasUtc);
        device.SetUtcOffset(0);
    }
    eng::ScriptablePlatform device;
};

TEST(CountdownRecord, OperationsCountBetweenTheTargetAndTheDeviceClock) {
    Clocked c;
    const RewardTimeStruct r(pt::FromUnixSeconds(kChristmasUtc + 90));
    EXPECT_EQ(r.GetRemainingTime(c.device), Seconds(90));
    EXPECT_DOUBLE_EQ(r.GetTotalSeconds(c.device), 90.0);
    EXPECT_FALSE(r.CanBeUsed(c.device));
    EXPECT_FALSE(r.CanBeUsedIn(c.device, 89.5));
    // The limit is inclusive: with 90 seconds left, a margin of 90.0 is enough and 89.5 is not.
    EXPECT_TRUE(r.CanBeUsedIn(c.device, 90.0));
    EXPECT_EQ(r.GetRemainingTimeString(c.device), "01:30");
    // The day of the month, not the number of days left.
    EXPECT_EQ(r.GetDay(c.device), 25);

    c.device.Advance(90);
    EXPECT_TRUE(r.CanBeUsed(c.device));
    c.device.Advance(61);
    // The clock is now 90 + 61 = 151 seconds on, 61 past the target. The total turns negative
    // while the text shows the size alone.
    EXPECT_EQ(r.GetTotalSeconds(c.device), -61.0);
    EXPECT_EQ(r.GetRemainingTimeString(c.device), "01:01");
}

TEST(CountdownRecord, TheTargetReadsInTheDevicesZoneAndTheCountdownDoesNotMoveWithIt) {
    Clocked c;
    RewardTimeStruct r(0);
    r.SaveNewDateTimeTarget(pt::FromUnixSeconds(kChristmasUtc + 3'600));  // 01:00Z
    c.device.SetUtcOffset(-2 * 3'600);
    // 01:00 UTC read two hours to the west is 23:00 on the day before, hence the 24th. The
    // countdown compares instants, so it stays at one hour in both zones.
    EXPECT_EQ(r.GetDateTarget(c.device), (eng::DateTime{2026, 12, 24, 23, 0, 0}));
    EXPECT_EQ(r.GetDay(c.device), 24);
    EXPECT_EQ(r.GetRemainingTimeStringHours(c.device), "01:00:00");
    c.device.SetUtcOffset(5 * 3'600);
    EXPECT_EQ(r.GetRemainingTimeStringHours(c.device), "01:00:00");
}

TEST(CountdownRecord, SavesTheOneMemberJsonWithANegativeTarget) {
    const trove::TimeStruct r(639'337'536'000'000'000);
    // The number is the tick count with bit 63 set, read as signed: 639,337,536,000,000,000 - 2^63
    // = -8,584,034,500,854,775,808. It is written as a string; the same value as a bare JSON
    // number is refused below.
    EXPECT_EQ(r.ToJson(), R"({"_DateTimeLimit":"-8584034500854775808"})");
}

TEST(CountdownRecord, ASavedRecordReadsBackToTheSameTarget) {
    Clocked c;
    const trove::ShopTimeStruct saved(pt::FromUnixSeconds(kChristmasUtc + 42));
    std::string why;
    const auto back = trove::ReadCountdownRecord<trove::ShopTimeStruct>(saved.ToJson(), c.device, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->_DateTimeLimit, saved._DateTimeLimit);
    EXPECT_EQ(back->GetTotalSeconds(c.device), 42.0);
}

class CountdownBadRecords : public ::testing::TestWithParam<const char*> {};

TEST_P(CountdownBadRecords, AreRefusedWithAReason) {
    Clocked c;
    std::string why;
    EXPECT_FALSE(trove::ReadCountdownRecord<RewardTimeStruct>(GetParam(), c.device, why)) << GetParam();
    EXPECT_FALSE(why.empty());
}

// Several entries miss a good record by one detail: the value unquoted, an extra member, or the
// name without its underscore. The one ending in -6067993060854775808 carries
// 3,155,378,976,000,000,000 ticks, the first count beyond the calendar's last day.
INSTANTIATE_TEST_SUITE_P(Table, CountdownBadRecords,
                         ::testing::Values("", "not json", "[]", "null", R"("-8584034500854775808")", "{}",
                                           R"({"_DateTimeLimit":-8584034500854775808})",
                                           R"({"_DateTimeLimit":"-8584034500854775808","extra":1})",
                                           R"({"DateTimeLimit":"-8584034500854775808"})",
                                           R"({"_DateTimeLimit":"soon"})", R"({"_DateTimeLimit":""})",
                                           // Bit 63 and ticks past 9999-12-31.
                                           R"({"_DateTimeLimit":"-6067993060854775808"})",
                                           // Both kind bits.
                                           R"({"_DateTimeLimit":"-1"})",
                                           R"({"_DateTimeLimit":"99999999999999999999999"})"));

TEST(CountdownRecord, ATargetWrittenOverWithNoDateReadsAsEndingNowWithOneLogLine) {
    Clocked c;
    timers_rig::LogWindow log;
    RewardTimeStruct r(pt::FromUnixSeconds(kChristmasUtc + 100));
    // Written straight into the field, past the check that reading a saved record makes. Three
    // reads follow, and they share a single log line.
    r._DateTimeLimit = "garbage";
    EXPECT_EQ(r.GetTotalSeconds(c.device), 0.0);
    EXPECT_EQ(r.GetRemainingTimeStringHours(c.device), "00:00:00");
    EXPECT_EQ(r.GetDateTarget(c.device), c.device.UtcNow());
    EXPECT_EQ(log.Count("is no time of the calendar"), 1);
}

}  // namespace
