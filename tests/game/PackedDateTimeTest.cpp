/*
 * Follows a date from Unix seconds to 100-ns ticks, into a 64-bit word and its signed decimal
 * text, and back again. The low 62 bits of the word hold UTC ticks and the top two mark the kind.
 * Expected values are literals worked out separately, so an error shared by encoder and decoder
 * still shows. The device's zone matters only when a word is turned back into a local time.
 */
#include "TimersRig.h"

#include "engine/platform/ScriptablePlatform.h"
#include "game/economy/PackedDateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

namespace pt = trove::packed_time;

// Reference values from Python's datetime: (dt - datetime(1,1,1,tzinfo=utc)) in 100-ns ticks, and
// the packed text as (ticks | 1 << 63) - (1 << 64).
struct Reference {
    const char* when;
    int64_t unixSeconds;
    int64_t ticks;
    const char* packedText;
};

class PackedDateTimeReference : public ::testing::TestWithParam<Reference> {};

TEST_P(PackedDateTimeReference, MatchesTicksAndTextComputedOutsideTheGame) {
    const Reference r = GetParam();
    EXPECT_EQ(pt::FromUnixSeconds(r.unixSeconds), r.ticks) << r.when;
    const int64_t packed = pt::PackLocalFromUtc(r.ticks);
    EXPECT_EQ(pt::ToText(packed), r.packedText) << r.when;
    // The Local mark is bit 63, which is also the sign bit, so the text starts with a minus even
    // for tick 0.
    EXPECT_EQ(pt::ToText(packed).front(), '-') << r.when;
}

// The 1970 row isolates the distance between the two epochs, as its seconds are zero. The second
// row is 36,000 seconds after the first, which adds 360'000'000'000 ticks.
INSTANTIATE_TEST_SUITE_P(
    Dates, PackedDateTimeReference,
    ::testing::Values(
        Reference{"2026-12-25T00:00:00Z", 1'798'156'800, 639'337'536'000'000'000, "-8584034500854775808"},
        Reference{"2026-12-25T10:00:00Z", 1'798'192'800, 639'337'896'000'000'000, "-8584034140854775808"},
        Reference{"1970-01-01T00:00:00Z", 0, 621'355'968'000'000'000, "-8602016068854775808"},
        Reference{"0001-01-01T00:00:00Z", -62'135'596'800, 0, "-9223372036854775808"}));

TEST(PackedDateTime, EncodeThenDecodeGivesBackEveryTick) {
    // 2000-02-29 12:34:56.7890123 UTC, a tick count with every digit in use.
    const int64_t ticks = 630'874'244'967'890'123;
    const int64_t packed = pt::PackLocalFromUtc(ticks);
    EXPECT_EQ(pt::ToText(packed), "-8592497791886885685");
    // The neighbours ticks and ticks + 1 expose any detour through a double, which at this size
    // can only step by 128.
    for (const int64_t t : {int64_t{0}, int64_t{1}, ticks, ticks + 1, pt::kMaxTicks}) {
        const auto back = pt::Unpack(*pt::FromText(pt::ToText(pt::PackLocalFromUtc(t))));
        ASSERT_TRUE(back) << t;
        EXPECT_EQ(back->kind, pt::Kind::Local);
        EXPECT_EQ(back->ticks, t);
    }
}

TEST(PackedDateTime, ALocalTimeBeforeTheCalendarStartInUtcWrapsAndReadsBack) {
    // 0001-01-01 00:30 local at UTC+01:00 is half an hour before the first UTC tick.
    const int64_t halfHour = 30 * 60 * pt::kTicksPerSecond;
    // PackLocal subtracts the offset in seconds: 30 minutes minus 60 gives -18'000'000'000 ticks.
    // A negative count does not fit in 62 bits, so 2^62 is added before the kind is set.
    const int64_t packed = pt::PackLocal(halfHour, 3'600);
    // Python: ((-18000000000 + (1 << 62)) | 1 << 63) - (1 << 64)
    EXPECT_EQ(pt::ToText(packed), "-4611686036427387904");
    const auto back = pt::Unpack(packed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ticks, -halfHour);

    eng::ScriptablePlatform device;
    device.SetUtcOffset(3'600);
    // Adding the hour back to -30 minutes lands on 00:30 again.
    EXPECT_EQ(pt::LocalTicksOf(*pt::ToUtcTicks(packed, device), device), halfHour);
    // In a zone west of it the same instant is no local time of the calendar.
    device.SetUtcOffset(-3'600);
    // Here the local time would be 90 minutes before tick 0, so the result is empty although
    // Unpack accepts the same word.
    EXPECT_FALSE(pt::ToUtcTicks(packed, device));
}

TEST(PackedDateTime, DecodingShowsTheInstantInTheDevicesCurrentZone) {
    eng::ScriptablePlatform device;
    // Midnight at UTC-5 is stored as 05:00 UTC; the offset itself is not kept in the word.
    const int64_t packed = pt::PackLocal(639'337'536'000'000'000, -5 * 3'600);  // 00:00 at UTC-5
    EXPECT_EQ(*pt::ToUtcTicks(packed, device), 639'337'716'000'000'000);        // 05:00Z (Python)
    // Moving the device after packing changes only the displayed time: 05:00 UTC plus nine hours
    // is 14:00.
    device.SetUtcOffset(9 * 3'600);
    const eng::DateTime tokyo = pt::ToDateTime(*pt::LocalTicksOf(*pt::ToUtcTicks(packed, device), device));
    EXPECT_EQ(tokyo, (eng::DateTime{2026, 12, 25, 14, 0, 0}));
}

// One raw word and what Unpack should make of it; kind and ticks count only when readable is true.
struct KindCase {
    const char* what;
    uint64_t bits;
    bool readable;
    pt::Kind kind;
    int64_t ticks;
};

class PackedDateTimeKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PackedDateTimeKinds, ReadsTheKindBitsAndRefusesWhatIsNoDate) {
    const KindCase c = GetParam();
    const auto u = pt::Unpack(static_cast<int64_t>(c.bits));
    ASSERT_EQ(u.has_value(), c.readable) << c.what;
    // A refused word has nothing to compare, and reading through the empty optional would be
    // undefined.
    if (!u) return;
    EXPECT_EQ(u->kind, c.kind) << c.what;
    EXPECT_EQ(u->ticks, c.ticks) << c.what;
}

// The kind marks and the last tick are spelled out here, so these cases do not lean on the
// constants of the code under test.
constexpr uint64_t kLocal = uint64_t{1} << 63;
constexpr uint64_t kUtc = uint64_t{1} << 62;
constexpr uint64_t kMax = 3'155'378'975'999'999'999;

// kMax + 1 is still below 2^62, so it leaves the kind bits alone and is refused for its tick
// count. With all 62 low bits set, the count reads as 2^62 - 1 minus 2^62, which is -1.
INSTANTIATE_TEST_SUITE_P(
    Bits, PackedDateTimeKinds,
    ::testing::Values(KindCase{"local", kLocal | 5, true, pt::Kind::Local, 5},
                      KindCase{"utc", kUtc | 5, true, pt::Kind::Utc, 5},
                      KindCase{"no zone", 5, true, pt::Kind::Unspecified, 5},
                      KindCase{"both bits", kLocal | kUtc | 5, false, pt::Kind::Local, 0},
                      KindCase{"last tick", kLocal | kMax, true, pt::Kind::Local, static_cast<int64_t>(kMax)},
                      KindCase{"past the calendar", kLocal | (kMax + 1), false, pt::Kind::Local, 0},
                      KindCase{"utc past the calendar", kUtc | (kMax + 1), false, pt::Kind::Utc, 0},
                      KindCase{"top of the range, a day before the start", kLocal | (kUtc - 1), true,
                               pt::Kind::Local, -1}));

TEST(PackedDateTime, TextIsSignedDecimalAndNothingElse) {
    EXPECT_EQ(pt::FromText("-8584034500854775808"), -8'584'034'500'854'775'808);
    // The lowest 64-bit value is still accepted; one less, in the list below, overflows and is
    // refused.
    EXPECT_EQ(pt::FromText("-9223372036854775808"), INT64_MIN);
    // The whole string has to be a number: blanks at either end, a plus sign, exponents, hex and a
    // lone minus are all turned away.
    for (const char* bad : {"", " -1", "-1 ", "+1", "1e5", "0x10", "-9223372036854775809", "abc", "--1", "-"})
        EXPECT_FALSE(pt::FromText(bad)) << "'" << bad << "'";
}

TEST(PackedDateTime, AClockMovedPastTheCalendarReadsAsItsEnds) {
    // Multiplying these seconds by ticks per second would overflow, so the result is held at the
    // calendar's ends. The upper end is the last whole second, not kMaxTicks itself, because the
    // input carries no fraction.
    EXPECT_EQ(pt::FromUnixSeconds(INT64_MAX / 2), pt::kMaxTicks - pt::kMaxTicks % pt::kTicksPerSecond);
    EXPECT_EQ(pt::FromUnixSeconds(INT64_MIN / 2), 0);
}

}  // namespace
