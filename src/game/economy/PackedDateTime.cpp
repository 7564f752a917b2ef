/*
 * Converts between packed 64-bit date-times, their decimal text, UTC ticks and local ticks. A
 * saved text goes through FromText, then ToUtcTicks, which decodes it with Unpack and applies the
 * device's zone offset where the value needs one. Values that cannot be decoded or fall outside
 * the calendar come back as null, so callers must check before using them.
 */
#include "game/economy/PackedDateTime.h"

#include "engine/platform/Platform.h"

#include <charconv>

namespace trove::packed_time {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool InCalendar(int64_t ticks) {
    return ticks >= 0 && ticks <= kMaxTicks;
}

int64_t OffsetTicksAt(int64_t utcTicks, const eng::Platform& device) {
    // Rounds down, so a fraction of a second before 1970 belongs to the second it lies in.
    const int64_t utcSeconds = FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond);
    return device.UtcOffsetAt(utcSeconds) * kTicksPerSecond;
}

}  // namespace

int64_t PackLocal(int64_t localTicks, int64_t utcOffsetSeconds) {
    int64_t ticks = localTicks - utcOffsetSeconds * kTicksPerSecond;
    // Local tick 0 in a zone one hour ahead is -36'000'000'000 in UTC; adding 2^62 makes it fit
    // the unsigned tick bits, and Unpack subtracts it again.
    if (ticks < 0) ticks += kTicksCeiling;
    return static_cast<int64_t>((static_cast<uint64_t>(ticks) & kTicksMask) | kLocalBit);
}

int64_t PackLocalFromUtc(int64_t utcTicks) {
    return PackLocal(utcTicks, 0);
}

std::optional<Unpacked> Unpack(int64_t packed) {
    const auto bits = static_cast<uint64_t>(packed);
    const auto ticks = static_cast<int64_t>(bits & kTicksMask);
    const bool local = (bits & kLocalBit) != 0;
    const bool utc = (bits & kUtcBit) != 0;
    if (local && utc) return std::nullopt;
    if (local) {
        // The top day of the tick range holds the instants just before the calendar's start.
        if (ticks > kTicksCeiling - kTicksPerDay) return Unpacked{Kind::Local, ticks - kTicksCeiling};
        // Ticks between the calendar's end and that top day are neither a date nor a wrapped
        // negative.
        if (ticks > kMaxTicks) return std::nullopt;
        return Unpacked{Kind::Local, ticks};
    }
    if (ticks > kMaxTicks) return std::nullopt;
    return Unpacked{utc ? Kind::Utc : Kind::Unspecified, ticks};
}

std::optional<int64_t> ToUtcTicks(int64_t packed, const eng::Platform& device) {
    const std::optional<Unpacked> u = Unpack(packed);
    if (!u) return std::nullopt;
    switch (u->kind) {
        case Kind::Local:
            // The instant must also be a local time of the calendar, where it is shown.
            if (!LocalTicksOf(u->ticks, device)) return std::nullopt;
            return u->ticks;
        case Kind::Utc:
            return u->ticks;
        // Say the zone goes from +1 to +2 hours at 01:00 UTC. Wall time 01:30 first takes +2, a
        // guess of 23:30 the day before; the offset there is +1, so the result is 00:30 UTC.
        case Kind::Unspecified:
            // A wall-clock time: the offset in force then, found from a first guess of the instant.
            return u->ticks - OffsetTicksAt(u->ticks - OffsetTicksAt(u->ticks, device), device);
    }
    return std::nullopt;
}

std::optional<int64_t> LocalTicksOf(int64_t utcTicks, const eng::Platform& device) {
    const int64_t local = utcTicks + OffsetTicksAt(utcTicks, device);
    if (!InCalendar(local)) return std::nullopt;
    return local;
}

std::string ToText(int64_t packed) {
    return std::to_string(packed);
}

std::optional<int64_t> FromText(std::string_view text) {
    // The longest int64_t text is 20 characters, a minus sign and 19 digits.
    if (text.empty() || text.size() > 20) return std::nullopt;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so trailing text shows as `at`
    // short of `end`.
    if (ec != std::errc{} || at != end) return std::nullopt;
    return value;
}

int64_t NowUtcTicks(const eng::Platform& device) {
    return FromUnixSeconds(device.NowUtc());
}

eng::DateTime ToDateTime(int64_t ticks) {
    return eng::ToDateTime(FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond));
}

}  // namespace trove::packed_time
