#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Platform;
struct DateTime;
}  // namespace eng

namespace trove {

// The 64-bit date-time the countdown records save, as signed decimal text:
//   bits 0..61  100-ns ticks since 0001-01-01 00:00:00 UTC
//   bit 62      set: the ticks are a UTC time
//   bit 63      set: the ticks are a local time, kept as its UTC instant (the form we write)
// Neither bit: the ticks are a wall-clock time of no zone. A local time whose UTC instant falls
// before 0001-01-01 (early in a zone east of Greenwich) is stored plus 2^62 and read back below 0.
// Since bit 63 is set in every value we write, its decimal text is negative.
namespace packed_time {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 9999-12-31 23:59:59.9999999, the last tick of the calendar.
inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
// 1970-01-01 00:00:00.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
inline constexpr uint64_t kLocalBit = uint64_t{1} << 63;
inline constexpr uint64_t kUtcBit = uint64_t{1} << 62;
inline constexpr int64_t kTicksCeiling = int64_t{1} << 62;
inline constexpr uint64_t kTicksMask = kTicksCeiling - 1;

enum class Kind { Unspecified, Utc, Local };

// A decoded value: the instant in UTC ticks (for a local or UTC kind) or the wall-clock ticks (no
// zone). A local time near the start of the calendar may have slightly negative UTC ticks.
struct Unpacked {
    Kind kind = Kind::Local;
    int64_t ticks = 0;
};

// Packs the local time `localTicks`, at which local time was `utcOffsetSeconds` ahead of UTC.
[[nodiscard]] int64_t PackLocal(int64_t localTicks, int64_t utcOffsetSeconds);
// Packs an instant given in UTC ticks as a local time (what the records write).
[[nodiscard]] int64_t PackLocalFromUtc(int64_t utcTicks);
// Null for a value with both kind bits set or ticks past the calendar's end.
[[nodiscard]] std::optional<Unpacked> Unpack(int64_t packed);

// The UTC instant of a value, in ticks; for a value of no zone, its wall-clock time read in the
// device's zone. Null when the value is no time of the calendar, in local time included.
[[nodiscard]] std::optional<int64_t> ToUtcTicks(int64_t packed, const eng::Platform& device);
// The local wall-clock ticks of a UTC instant on the device, or null outside the calendar.
[[nodiscard]] std::optional<int64_t> LocalTicksOf(int64_t utcTicks, const eng::Platform& device);

// The signed decimal text, and back (an optional '-', digits, nothing else; no overflow).
[[nodiscard]] std::string ToText(int64_t packed);
[[nodiscard]] std::optional<int64_t> FromText(std::string_view text);

// Now on the device clock, in UTC ticks.
[[nodiscard]] int64_t NowUtcTicks(const eng::Platform& device);
// Ticks of an instant given as seconds since 1970, held to the calendar (a clock moved past its
// ends reads as its first or last second), and a calendar date-time of wall-clock ticks.
[[nodiscard]] constexpr int64_t FromUnixSeconds(int64_t seconds) {
    constexpr int64_t kFirst = -kUnixEpochTicks / kTicksPerSecond;
    constexpr int64_t kLast = (kMaxTicks - kUnixEpochTicks) / kTicksPerSecond;
    return kUnixEpochTicks + (seconds < kFirst  ? kFirst
                              : seconds > kLast ? kLast
                                                : seconds) *
                                 kTicksPerSecond;
}
[[nodiscard]] eng::DateTime ToDateTime(int64_t ticks);

}  // namespace packed_time
}  // namespace trove
