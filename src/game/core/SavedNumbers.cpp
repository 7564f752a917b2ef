/*
 * Reads and writes saved numbers through a range, so callers get a value inside it whatever the
 * store holds. A read clamps what it finds, logs any difference and, depending on the range's fix,
 * writes the clamped value back. Adding builds on the checked read, so a bad stored value is
 * corrected before the delta is applied.
 */
#include "game/core/SavedNumbers.h"

#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace trove {

namespace {

// A range given upside down (an index into nothing, say) holds its lower end only.
int Top(const SavedRange& range) {
    return std::max(range.min, range.max);
}

// Called after a value has failed its check, so a false pastTop means below the bottom, or NaN for
// a float.
bool Mends(SavedFix fix, bool pastTop) {
    return fix == SavedFix::WriteBack || !pastTop;
}

const char* Tail(bool mends) {
    return mends ? "" : "; the saved value stays";
}

}  // namespace

int ReadSaved(eng::SettingsStore& store, std::string_view key, const SavedRange& range) {
    // The default is clamped too, so a missing key is not reported as out of range. Top keeps the
    // upper bound at or above the lower, which std::clamp requires.
    const int missing = std::clamp(range.missing, range.min, Top(range));
    const int value = store.GetInt(key, missing);
    const int sound = std::clamp(value, range.min, Top(range));
    if (sound == value) return value;
    const bool mends = Mends(range.fix, value > sound);
    eng::LogWarn("SavedNumbers: \"{}\" = {} is no {} ({} to {}); using {}{}", key, value, range.meaning,
                 range.min, Top(range), sound, Tail(mends));
    if (mends) store.SetInt(key, sound);
    return sound;
}

bool ReadSavedFlag(eng::SettingsStore& store, std::string_view key) {
    return ReadSaved(store, key, savedrange::Flag) == 1;
}

int SavedSum(int value, int delta, const SavedRange& range) {
    // Widened before adding: 2,000,000,000 + 1,000,000,000 overflows an int, but here it is summed
    // exactly and then clamped.
    const int64_t sum = int64_t{value} + delta;
    return static_cast<int>(std::clamp<int64_t>(sum, range.min, Top(range)));
}

// With Count, a stored -5 and a delta of 1 store 1: the read yields 0 first. The result is written
// even under KeepPastTop, replacing a value the read had left alone.
int AddSaved(eng::SettingsStore& store, std::string_view key, const SavedRange& range, int delta) {
    const int value = SavedSum(ReadSaved(store, key, range), delta, range);
    store.SetInt(key, value);
    return value;
}

void WriteSaved(eng::SettingsStore& store, std::string_view key, const SavedRange& range, int value) {
    store.SetInt(key, std::clamp(value, range.min, Top(range)));
}

float ReadSavedFloat(eng::SettingsStore& store, std::string_view key, const SavedFloatRange& range) {
    const float top = std::max(range.min, range.max);
    // std::clamp would pass a NaN through, so a NaN default becomes the lower end.
    const float missing = std::isnan(range.missing) ? range.min : std::clamp(range.missing, range.min, top);
    const float value = store.GetFloat(key, missing);
    const float sound = std::isnan(value) ? missing : std::clamp(value, range.min, top);
    // A NaN equals nothing, so it is always reported.
    if (sound == value) return value;
    // False for a NaN, so it is overwritten under either fix.
    const bool mends = Mends(range.fix, value > sound);
    eng::LogWarn("SavedNumbers: \"{}\" = {} is no {} ({} to {}); using {}{}", key, value, range.meaning,
                 range.min, top, sound, Tail(mends));
    if (mends) store.SetFloat(key, sound);
    return sound;
}

}  // namespace trove
