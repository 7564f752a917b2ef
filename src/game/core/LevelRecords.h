#pragma once

// Records of the level catalogue: the asset lists of a level manager and the level map's order,
// and how word and challenge levels are numbered and unlocked.

#include "engine/Handle.h"

#include <algorithm>
#include <string>
#include <vector>

namespace trove {

class LevelCardInfo;

// A level's name (as the play order spells it) and its asset path.
struct LevelPathAndNames {
    std::string levelName;
    std::string levelPath;
    friend bool operator==(const LevelPathAndNames&, const LevelPathAndNames&) = default;
};

// One card of the level map, by level name.
struct LevelOrderData {
    std::string levelName;
    eng::Handle<LevelCardInfo> levelBtn;
};

// The level map's cards as authored.
struct LevelDataScriptable {
    std::vector<LevelOrderData> levelData;
};

// Word levels are numbered after the regular ones: the level run names level numbers from 9 up
// as word levels in its start event ("WORD_LVL1_S" for the first), and their per-level keys then
// never meet those of a regular or challenge level. The word card at position p plays level number
// kFirstWordLevelNumber + p, and its word keys carry that number too.
inline constexpr int kFirstWordLevelNumber = 9;

[[nodiscard]] constexpr int WordLevelNumber(int position) {
    return kFirstWordLevelNumber + position;
}

// A challenge's saved unlock count ("…MaxPlayed") as the completion of `completedLevel` leaves it:
// never below what it was, so a replay of an earlier level keeps the later ones open.
[[nodiscard]] constexpr int RaisedMaxPlayed(int stored, int completedLevel) {
    return std::max(stored, completedLevel + 2);
}

}  // namespace trove
