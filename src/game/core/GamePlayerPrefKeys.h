#pragma once

#include <string>

namespace trove {

// Saved keys of the progress accessor (GameData). These strings are the saved format: never rename.
struct GamePlayerPrefKeys {
    // Followed by the version number: "GameVersion1" marks that the first-run defaults were written.
    static inline const std::string GameVersion = "GameVersion";
    static inline const std::string Coins = "Coins";
    static inline const std::string Level = "Level";
    static inline const std::string LevelsIndex = "LevelsIndex";
    static inline const std::string LevelsRandomizationOrder = "LevelsRandomizationOrder";
    static inline const std::string LevelAttemptRate = "LevelAttemptRate";
};

}  // namespace trove
