#pragma once

#include "game/economy/PackedDateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Platform;
struct DateTime;
}  // namespace eng

namespace trove {

// Remaining-time texts, two digits a field, of the size of `left` (an overrun shows no sign).
struct RemainingTimeText {
    // "mm:ss", hours and days dropped.
    [[nodiscard]] static std::string MinutesSeconds(packed_time::Ticks left);
    // "hh:mm:ss", hours 0..23, whole days dropped.
    [[nodiscard]] static std::string Hours(packed_time::Ticks left);
    // "dd:hh:mm", days with at least two digits.
    [[nodiscard]] static std::string Days(packed_time::Ticks left);
    // "ss".
    [[nodiscard]] static std::string OnlySeconds(packed_time::Ticks left);
};

// A saved countdown: the instant it ends, in the packed form as decimal text. Saved as
// {"_DateTimeLimit":"<text>"} and nothing else. Times are read from the device clock handed in,
// so scripts and tests move them with the clock. The remaining time is counted between instants,
// so a change of time zone neither shortens nor lengthens a countdown.
class CountdownRecord {
  public:
    CountdownRecord() = default;
    // Ends at `targetUtcTicks` (100-ns ticks since 0001-01-01 UTC).
    explicit CountdownRecord(int64_t targetUtcTicks) { SaveNewDateTimeTarget(targetUtcTicks); }

    std::string _DateTimeLimit;

    void SaveNewDateTimeTarget(int64_t targetUtcTicks);
    // The end in local time; an unreadable target reads as now (see TargetUtcTicks).
    [[nodiscard]] eng::DateTime GetDateTarget(const eng::Platform& device) const;
    // Target minus now; below zero once it has passed.
    [[nodiscard]] packed_time::Ticks GetRemainingTime(const eng::Platform& device) const;
    [[nodiscard]] bool CanBeUsed(const eng::Platform& device) const;
    [[nodiscard]] double GetTotalSeconds(const eng::Platform& device) const;
    // True when `value` seconds cover what is left.
    [[nodiscard]] bool CanBeUsedIn(const eng::Platform& device, double value) const;
    // Day of the month of the end, in local time.
    [[nodiscard]] int GetDay(const eng::Platform& device) const;
    [[nodiscard]] std::string GetRemainingTimeString(const eng::Platform& device) const;
    [[nodiscard]] std::string GetRemainingTimeStringHours(const eng::Platform& device) const;
    [[nodiscard]] std::string GetRemainingTimeStringDays(const eng::Platform& device) const;
    [[nodiscard]] std::string GetRemainingTimeOnlySeconds(const eng::Platform& device) const;

    // The end as a UTC instant, or null when `_DateTimeLimit` holds no time of the calendar. The
    // stores only hand out readable records; a caller that writes the field itself gets its
    // record read as ending now, with one log line, so the frame goes on.
    [[nodiscard]] std::optional<int64_t> TargetUtcTicks(const eng::Platform& device) const;

    // The one-member JSON text.
    [[nodiscard]] std::string ToJson() const;
    // The target text of a saved record, or null with the reason in `why`: the text must be the
    // one-member object, its value decimal text of a packed time inside the calendar.
    [[nodiscard]] static std::optional<std::string> ReadLimit(std::string_view json,
                                                              const eng::Platform& device, std::string& why);

  private:
    [[nodiscard]] int64_t TargetOrNow(const eng::Platform& device) const;

    // The last decoded text and its instant, so polling every frame parses nothing.
    mutable std::string decodedText_;
    mutable std::optional<int64_t> decodedUtc_;
    mutable bool warned_ = false;
};

// The three saved countdowns; the same record, kept apart by type so that a store is handed only
// its own kind: the missions' day, a chest slot, the shop.
struct RewardTimeStruct final : CountdownRecord {
    using CountdownRecord::CountdownRecord;
};
struct TimeStruct final : CountdownRecord {
    using CountdownRecord::CountdownRecord;
};
struct ShopTimeStruct final : CountdownRecord {
    using CountdownRecord::CountdownRecord;
};

// A saved record of kind R, or null with the reason in `why`.
template <typename R>
[[nodiscard]] std::optional<R> ReadCountdownRecord(std::string_view json, const eng::Platform& device,
                                                   std::string& why) {
    std::optional<std::string> limit = CountdownRecord::ReadLimit(json, device, why);
    if (!limit) return std::nullopt;
    R record;
    record._DateTimeLimit = std::move(*limit);
    return record;
}

}  // namespace trove
