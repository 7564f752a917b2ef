#pragma once

// Saved numbers read with their meaning checked. A save can hold anything (a damaged file, an old
// bug, a hand-edited store), so no saved int or float is used as it was read: each read names the
// range of values that mean something for that key. A value outside it is logged with the key, the
// value read and the value used, and replaced by the nearest sound value.
//
// Use:
//     const int coins = ReadSaved(store, GamePlayerPrefKeys::Coins, savedrange::Coins);
//     AddSaved(store, PlayerPrefKeys::compass, savedrange::Count, +1);  // saturates, never wraps
//     if (ReadSavedFlag(store, LaunchPrefKeys::TutorialPlayed)) ...
//     const int area = ReadSaved(store, key, savedrange::IndexInto(areaCount, "area index"));
// A new family of keys picks the range below that fits its meaning, or adds one here.

#include <string_view>

namespace eng {
class SettingsStore;
}

namespace trove {

// What happens to the saved value once a read found it out of range.
enum class SavedFix {
    // The sound value is written back, so the fault is logged once and the store heals. For
    // meanings that do not depend on the content: nothing a later version could read is lost.
    WriteBack,
    // A value past the top stays saved and only this read uses the top; one below the bottom is
    // written back. For ranges whose top the content decides (a level's areas): an update of the
    // content can make the saved value sound again.
    KeepPastTop,
};

// The sound values of a saved int: min..max, both included, and what a missing key reads as (a
// key of another type reads as missing too, and is never overwritten).
struct SavedRange {
    const char* meaning = "number";
    int min = 0;
    int max = 0;
    int missing = 0;
    SavedFix fix = SavedFix::WriteBack;

    // The same meaning with another value for a missing key.
    [[nodiscard]] constexpr SavedRange Missing(int value) const {
        SavedRange range = *this;
        range.missing = value;
        return range;
    }
};

// The same for a saved float; a NaN reads as missing.
struct SavedFloatRange {
    const char* meaning = "number";
    float min = 0.f;
    float max = 0.f;
    float missing = 0.f;
    SavedFix fix = SavedFix::WriteBack;
};

namespace savedrange {

// Counts and balances stop here: two sound values always add up without overflow.
inline constexpr int kCountMax = 1'000'000'000;
// Far past any catalogue; a level number plus a few (keys, events, unlock counts) always fits.
inline constexpr int kLevelNumberMax = 9'999;

// 0 or 1 (booleans are saved as ints): "TutorialPlayed", "Sound", "_IsTaken" flags, ...
inline constexpr SavedRange Flag{"flag", 0, 1, 0};
// "Coins".
inline constexpr SavedRange Coins{"coin balance", 0, kCountMax, 0};
// Things owned or done, never negative: power-ups, finds, per-icon and lifetime counters, missions,
// the map's progress and totals.
inline constexpr SavedRange Count{"count", 0, kCountMax, 0};
// "LevelAttemptRate": the current attempt, counted from 1.
inline constexpr SavedRange Attempts{"attempt number", 1, kCountMax, 1};
// "Level" and "LevelsIndex": 0-based; a missing one reads as 1, as GameData's first run writes it.
inline constexpr SavedRange LevelNumber{"level number", 0, kLevelNumberMax, 1};
// A level map's frontier ("Level_Unlocked_", "WordLevelUnlocked_"): a card position, or past the
// last card once every card is done.
inline constexpr SavedRange MapPosition{"map position", 0, kLevelNumberMax, 0};
// "Ch_Hard_MaxPlayed", "Ch_Sp_MaxPlayed": buttons unlocked, counted from 1 (the first is always open).
inline constexpr SavedRange UnlockedCount{"unlocked level count", 1, kLevelNumberMax + 2, 1};
// "GameVersion" + v: a mark, 1 for the version that wrote it.
inline constexpr SavedRange VersionMark{"version mark", 0, kCountMax, 0};

// An index into something of `size` entries that the content decides (a level's areas): 0..size-1,
// missing reads 0, kept as saved when past the last entry. With no entries, only 0 is sound.
[[nodiscard]] constexpr SavedRange IndexInto(int size, const char* meaning) {
    return {meaning, 0, size > 0 ? size - 1 : 0, 0, SavedFix::KeepPastTop};
}

}  // namespace savedrange

// The saved int under `key` within `range`: missing reads range.missing; out of range is logged and
// gives the nearest end of the range (written back as range.fix says).
[[nodiscard]] int ReadSaved(eng::SettingsStore& store, std::string_view key, const SavedRange& range);
// A saved flag: ReadSaved with savedrange::Flag, true for 1.
[[nodiscard]] bool ReadSavedFlag(eng::SettingsStore& store, std::string_view key);
// `value` + `delta`, stopping at the ends of `range` instead of overflowing.
[[nodiscard]] int SavedSum(int value, int delta, const SavedRange& range);
// Reads `key` (checked), adds `delta` stopping at the ends of the range, writes and returns the result.
int AddSaved(eng::SettingsStore& store, std::string_view key, const SavedRange& range, int delta);
// Writes `value` brought into `range`, so a saved number is never written out of its range either.
void WriteSaved(eng::SettingsStore& store, std::string_view key, const SavedRange& range, int value);

// The saved float under `key` within `range`, as ReadSaved does for ints.
[[nodiscard]] float ReadSavedFloat(eng::SettingsStore& store, std::string_view key,
                                   const SavedFloatRange& range);

}  // namespace trove
