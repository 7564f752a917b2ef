/*
 * Keeps one end time per id in the settings, as JSON text. ReadLimit turns a missing or unreadable
 * record into null, and EnsureLimit builds on it: a readable limit is returned unchanged,
 * otherwise a new one is saved.
 */
#include "game/economy/CountdownStore.h"

#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"

#include <algorithm>

namespace trove {

bool CountdownStore::Has(int id) const {
    return settings_.HasKey(Key(id));
}

void CountdownStore::Save(const CountdownRecord& record, int id) {
    settings_.SetString(Key(id), record.ToJson());
}

void CountdownStore::Delete(int id) {
    settings_.DeleteKey(Key(id));
}

std::optional<std::string> CountdownStore::ReadLimit(int id) const {
    const std::string key = Key(id);
    if (!settings_.HasKey(key)) return std::nullopt;
    // A key of another type reads as empty here, and is no record either.
    const std::string json = settings_.GetString(key);
    std::string why;
    std::optional<std::string> limit = CountdownRecord::ReadLimit(json, device_, why);
    if (!limit) eng::LogWarn("{}: saved countdown \"{}\" is unreadable: {}", owner_, key, why);
    return limit;
}

std::string CountdownStore::EnsureLimit(int id, packed_time::Ticks length, Loaded& how) {
    using packed_time::kMaxTicks;
    const int64_t now = packed_time::NowUtcTicks(device_);
    const int64_t span = std::clamp<int64_t>(length.count(), 0, kMaxTicks);
    // Comparing against kMaxTicks - span avoids overflowing the sum. With a maximum of 100, now 95
    // and span 10, 95 > 90 ends at 100.
    const int64_t end = now > kMaxTicks - span ? kMaxTicks : now + span;

    if (std::optional<std::string> limit = ReadLimit(id)) {
        CountdownRecord running;
        running._DateTimeLimit = *limit;
        // The target is worked out only for the warning; the stored text is what comes back.
        const std::optional<int64_t> target = running.TargetUtcTicks(device_);
        // Shortening it would let a clock set back and put right skip the wait; it stays.
        if (target && *target > end)
            eng::LogWarn(
                "{}: countdown \"{}\" ends further away than a whole countdown; the clock was set back",
                owner_, Key(id));
        how = Loaded::Running;
        return *limit;
    }
    // A key still present here holds a record that failed to read; Save overwrites it.
    if (Has(id)) eng::LogWarn("{}: a new countdown replaces \"{}\"", owner_, Key(id));
    CountdownRecord started(end);
    Save(started, id);
    how = Loaded::Started;
    return started._DateTimeLimit;
}

}  // namespace trove
