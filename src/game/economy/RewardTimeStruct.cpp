/*
 * Keeps the end of a countdown as packed text and tells how much time is left as ticks, seconds or
 * formatted text. The getters for the time left go through GetRemainingTime, which gets the end
 * from TargetOrNow and that in turn from TargetUtcTicks, where the text is decoded only when it
 * has changed. The formatted texts all cut the ticks into fields with Split. ReadLimit puts a
 * saved text through the same decoding before it may become a record.
 */
#include "game/economy/RewardTimeStruct.h"

#include "engine/Log.h"
#include "engine/json/Records.h"
#include "engine/platform/Platform.h"

#include <fmt/format.h>

#include <limits>

namespace trove {

namespace {

using packed_time::kTicksPerSecond;
using packed_time::Ticks;

constexpr const char* kLimitField = "_DateTimeLimit";

struct Fields {
    int64_t days, hours, minutes, seconds;
};

// Whole fields of the size of `left`, truncated like a clock.
Fields Split(Ticks left) {
    int64_t t = left.count();
    // The lowest 64-bit value has no positive counterpart, so negating it would overflow. Using
    // the highest value instead is one tick off, which the division to seconds hides.
    if (t == std::numeric_limits<int64_t>::min()) t = std::numeric_limits<int64_t>::max();
    if (t < 0) t = -t;
    // Days carry the full count while the other fields are remainders: 93,784 seconds split into 1
    // day, 2 hours, 3 minutes and 4 seconds. Parts of a second are cut off, so the texts show zero
    // during the last second before the end.
    const int64_t s = t / kTicksPerSecond;
    return {s / 86'400, s / 3'600 % 24, s / 60 % 60, s % 60};
}

}  // namespace

// The 93,784 seconds from Split give "03:04" here, "02:03:04" in Hours, "01:02:03" in Days and
// "04" in OnlySeconds. Two digits is a minimum width, so 100 days print as "100".
std::string RemainingTimeText::MinutesSeconds(Ticks left) {
    const Fields f = Split(left);
    return fmt::format("{:02}:{:02}", f.minutes, f.seconds);
}

std::string RemainingTimeText::Hours(Ticks left) {
    const Fields f = Split(left);
    return fmt::format("{:02}:{:02}:{:02}", f.hours, f.minutes, f.seconds);
}

std::string RemainingTimeText::Days(Ticks left) {
    const Fields f = Split(left);
    return fmt::format("{:02}:{:02}:{:02}", f.days, f.hours, f.minutes);
}

std::string RemainingTimeText::OnlySeconds(Ticks left) {
    return fmt::format("{:02}", Split(left).seconds);
}

void CountdownRecord::SaveNewDateTimeTarget(int64_t targetUtcTicks) {
    const int64_t packed = packed_time::PackLocalFromUtc(targetUtcTicks);
    _DateTimeLimit = packed_time::ToText(packed);
    // Filling the cache here spares the next read a decode. The instant is taken back from the
    // packed value and not from the argument, so it matches what was stored.
    decodedText_ = _DateTimeLimit;
    decodedUtc_ = packed_time::Unpack(packed)->ticks;
    warned_ = false;
}

std::optional<int64_t> CountdownRecord::TargetUtcTicks(const eng::Platform& device) const {
    // `_DateTimeLimit` is public and may be written directly, so the text itself is the cache key
    // and no caller has to reset anything. A failed decode is remembered as well, and a new text
    // lets the warning sound again.
    if (_DateTimeLimit != decodedText_) {
        decodedText_ = _DateTimeLimit;
        decodedUtc_.reset();
        if (const std::optional<int64_t> packed = packed_time::FromText(_DateTimeLimit))
            decodedUtc_ = packed_time::ToUtcTicks(*packed, device);
        warned_ = false;
    }
    return decodedUtc_;
}

int64_t CountdownRecord::TargetOrNow(const eng::Platform& device) const {
    const int64_t now = packed_time::NowUtcTicks(device);
    if (const std::optional<int64_t> target = TargetUtcTicks(device)) return *target;
    // One warning for each bad text; without the flag, polling every frame would fill the log.
    if (!warned_) {
        eng::LogWarn("Countdown: '{}' is no time of the calendar; it reads as ending now", _DateTimeLimit);
        warned_ = true;
    }
    return now;
}

eng::DateTime CountdownRecord::GetDateTarget(const eng::Platform& device) const {
    const int64_t target = TargetOrNow(device);
    const std::optional<int64_t> local = packed_time::LocalTicksOf(target, device);
    // If the instant has no local form, the UTC ticks are used as they are.
    return packed_time::ToDateTime(local.value_or(target));
}

Ticks CountdownRecord::GetRemainingTime(const eng::Platform& device) const {
    return Ticks{TargetOrNow(device) - packed_time::NowUtcTicks(device)};
}

// Exactly zero ticks left already counts as over.
bool CountdownRecord::CanBeUsed(const eng::Platform& device) const {
    return GetRemainingTime(device).count() <= 0;
}

double CountdownRecord::GetTotalSeconds(const eng::Platform& device) const {
    return static_cast<double>(GetRemainingTime(device).count()) / static_cast<double>(kTicksPerSecond);
}

// With 30 seconds left, 30 is enough and 29 is not. Once the end has passed the total is negative,
// so a value of 0 passes too.
bool CountdownRecord::CanBeUsedIn(const eng::Platform& device, double value) const {
    return value >= GetTotalSeconds(device);
}

int CountdownRecord::GetDay(const eng::Platform& device) const {
    return GetDateTarget(device).day;
}

std::string CountdownRecord::GetRemainingTimeString(const eng::Platform& device) const {
    return RemainingTimeText::MinutesSeconds(GetRemainingTime(device));
}

std::string CountdownRecord::GetRemainingTimeStringHours(const eng::Platform& device) const {
    return RemainingTimeText::Hours(GetRemainingTime(device));
}

std::string CountdownRecord::GetRemainingTimeStringDays(const eng::Platform& device) const {
    return RemainingTimeText::Days(GetRemainingTime(device));
}

std::string CountdownRecord::GetRemainingTimeOnlySeconds(const eng::Platform& device) const {
    return RemainingTimeText::OnlySeconds(GetRemainingTime(device));
}

std::string CountdownRecord::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    j[kLimitField] = _DateTimeLimit;
    return eng::WriteJson(j);
}

// The checks run from the outer shape to the meaning of the number, and the first that fails sets
// `why`. On success `why` is left alone.
std::optional<std::string> CountdownRecord::ReadLimit(std::string_view json, const eng::Platform& device,
                                                      std::string& why) {
    std::string error;
    const std::optional<nlohmann::json> parsed = eng::ParseJson(json, error);
    if (!parsed) {
        why = "not JSON (" + error + ")";
        return std::nullopt;
    }
    if (!parsed->is_object() || parsed->size() != 1) {
        why = "not an object with the one member " + std::string(kLimitField);
        return std::nullopt;
    }
    const nlohmann::json* limit = eng::Field(*parsed, kLimitField);
    if (!limit || !limit->is_string()) {
        why = std::string(kLimitField) + " is missing or no string";
        return std::nullopt;
    }
    // The reference points into `parsed`, which ends with this call; the return copies the text
    // out.
    const auto& text = limit->get_ref<const std::string&>();
    const std::optional<int64_t> packed = packed_time::FromText(text);
    if (!packed) {
        why = "'" + text + "' is no decimal number";
        return std::nullopt;
    }
    if (!packed_time::ToUtcTicks(*packed, device)) {
        why = "'" + text + "' is no time of the calendar";
        return std::nullopt;
    }
    return text;
}

}  // namespace trove
