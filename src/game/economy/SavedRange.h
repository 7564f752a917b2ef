#pragma once

#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"

#include <string>

namespace trove {

// A saved integer that must lie in [lo, hi]: a missing key reads as `missing`; a value outside the
// range (or a key of another type) reads as `fallback`, with one log line naming `owner`.
[[nodiscard]] inline int ReadInRange(const eng::SettingsStore& store, const std::string& key, int lo, int hi,
                                     int missing, int fallback, const char* owner) {
    if (!store.HasKey(key)) return missing;
    constexpr int kNotInt = -2'147'483'647 - 1;
    const int value = store.GetInt(key, kNotInt);
    if (value == kNotInt) {
        eng::LogWarn("{}: \"{}\" is no number; read as {}", owner, key, fallback);
        return fallback;
    }
    if (value < lo || value > hi) {
        eng::LogWarn("{}: \"{}\" = {} is outside {}..{}; read as {}", owner, key, value, lo, hi, fallback);
        return fallback;
    }
    return value;
}

}  // namespace trove
