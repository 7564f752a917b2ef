#pragma once

// Records of the level catalogue: the asset lists of a level manager and the level map's order.

#include "engine/Handle.h"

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

}  // namespace trove
