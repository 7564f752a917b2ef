/*
 * Counts local days since 1970 and fires DayChanged when today is later than the saved day. Start
 * clears a leftover flag and compares once; Update then checks the day number each frame and
 * enters CompareDate only when the day has moved on. CompareDate either passes to SaveCurrentDate,
 * which writes the new day and announces it, or adopts the saved day. The state lives in the
 * settings store under the names Keys() returns, with savedDay_ as the copy in memory.
 */
#include "game/economy/DateCalculator.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/SavedNumbers.h"

#include <fmt/format.h>

namespace trove {

namespace {

constexpr int64_t kSecondsPerDay = 86'400;

// Rounds down where C++ division rounds toward zero, so a time before 1970 lands in its own day:
// -1 / 86'400 is 0 with remainder -1, which gives day -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::string CalendarDayDetector::DayText(int64_t day) {
    const eng::DateTime dt = eng::ToDateTime(day * kSecondsPerDay);
    return fmt::format("{:04}-{:02}-{:02} 00:00:00", dt.year, dt.month, dt.day);
}

std::optional<int64_t> CalendarDayDetector::ReadDay(const std::string& text) {
    int64_t seconds = 0;
    // "yyyy-MM-dd", with or without its time; a zone offset would make it no local date.
    if (text.size() != 10 && !(text.size() == 19 && (text[10] == ' ' || text[10] == 'T')))
        return std::nullopt;
    if (!eng::ParseIso8601(text, seconds)) return std::nullopt;
    return FloorDiv(seconds, kSecondsPerDay);
}

int64_t CalendarDayDetector::LocalToday(const eng::Platform& device) {
    const int64_t utc = device.NowUtc();
    // The offset is added before dividing, so the day turns at local midnight: 84'600 s (23:30
    // UTC) with an offset of 3'600 s is 88'200, which is day 1, not day 0.
    return FloorDiv(utc + device.UtcOffsetAt(utc), kSecondsPerDay);
}

void CalendarDayDetector::Start() {
    eng::SettingsStore& settings = GetEngine().Settings();
    const DayDetectorKeys keys = Keys();
    // The flag only guards one handling within a run; left set, it would stop every later check.
    if (ReadSavedFlag(settings, keys.dateChecked)) {
        eng::LogWarn("{}: \"{}\" was left set; cleared", TypeName(), keys.dateChecked);
        settings.SetInt(keys.dateChecked, 0);
    }
    CompareDate();
}

void CalendarDayDetector::Update() {
    const DayDetectorKeys keys = Keys();
    eng::SettingsStore& settings = GetEngine().Settings();
    if (ReadSavedFlag(settings, keys.dateChecked)) return;
    // Without a savedDay_ this falls through, and CompareDate reads it from the store.
    if (savedDay_ && LocalToday(GetEngine().GetPlatform()) <= *savedDay_) return;
    // Each path through CompareDate lowers this flag again, here or in SaveCurrentDate; a new path
    // that left it set would make Update return early until the next Start.
    settings.SetInt(keys.dateChecked, 1);
    CompareDate();
}

void CalendarDayDetector::CompareDate() {
    eng::SettingsStore& settings = GetEngine().Settings();
    const DayDetectorKeys keys = Keys();
    const int64_t today = LocalToday(GetEngine().GetPlatform());
    // Only a first install has no date; anything else there that does not read is a broken save.
    if (!settings.HasKey(keys.lastCheckedDate)) {
        SaveCurrentDate();
        return;
    }
    const std::string saved = settings.GetString(keys.lastCheckedDate);
    const std::optional<int64_t> day = ReadDay(saved);
    if (!day) {
        eng::LogWarn("{}: \"{}\" = '{}' is no date; today is saved without a day change", TypeName(),
                     keys.lastCheckedDate, saved.substr(0, 64));
        // Written directly, because SaveCurrentDate would also clear the day's markers and fire
        // DayChanged.
        settings.SetString(keys.lastCheckedDate, DayText(today));
        savedDay_ = today;
    } else if (today > *day) {
        SaveCurrentDate();
        return;
    } else {
        // A saved day ahead of the clock is kept: with 100 saved and today 98, nothing happens
        // until day 101.
        savedDay_ = *day;
        if (today < *day && !toldClockBehind_) {
            eng::LogWarn("{}: the clock is behind the last day change ({}); waiting for a later day",
                         TypeName(), saved);
            toldClockBehind_ = true;
        }
    }
    settings.SetInt(keys.dateChecked, 0);
}

void CalendarDayDetector::SaveCurrentDate() {
    eng::SettingsStore& settings = GetEngine().Settings();
    const DayDetectorKeys keys = Keys();
    const int64_t today = LocalToday(GetEngine().GetPlatform());
    settings.SetString(keys.lastCheckedDate, DayText(today));
    settings.Save();
    savedDay_ = today;
    toldClockBehind_ = false;
    settings.SetInt(keys.canInitializeData, 0);
    settings.SetInt(keys.dateChecked, 0);
    settings.SetInt(keys.dayIsStarted + "0", 0);
    eng::LogInfo("{}: a new day, {}", TypeName(), DayText(today));
    // Fired last, so listeners find the date written, the markers cleared and savedDay_ up to
    // date.
    DayChanged.Invoke();
}

DayDetectorKeys DateCalculator::Keys() const {
    // DayDetectorKeys holds references, so these must be strings that outlive the call, not
    // temporaries.
    return {TimerPrefKeys::LastCheckedDate, TimerPrefKeys::DateChecked, TimerPrefKeys::CanInitializeData,
            TimerPrefKeys::DayIsStarted};
}

void DateCalculator::Awake() {
    instance = this;
}

void DateCalculator::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace trove
