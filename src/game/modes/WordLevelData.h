#pragma once

#include "engine/gfx/Texture.h"
#include "game/core/LevelRecords.h"

#include <string>

namespace trove {

// One word card as authored.
struct WordLevelData {
    std::string levelName;  // also the card's title
    std::string levelProgressText;
    eng::Sprite leveBg;
    bool isLocked = true;
    int levelID = 0;  // the card's position, given at start
};

}  // namespace trove
