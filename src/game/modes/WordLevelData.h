#pragma once

#include "engine/gfx/Texture.h"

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

// Word levels are numbered after the regular ones: the level run names level numbers from 9 up
// as word levels in its start event ("WORD_LVL1_S" for the first), and their per-level keys then
// never meet those of a regular or challenge level. The word card at position p plays level number
// kFirstWordLevelNumber + p, and its word keys carry that number too.
inline constexpr int kFirstWordLevelNumber = 9;

[[nodiscard]] constexpr int WordLevelNumber(int position) {
    return kFirstWordLevelNumber + position;
}

}  // namespace trove
