#pragma once

#include "game/core/LevelRecords.h"
#include "game/modes/LevelCardInfo.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class SettingsStore;
}

namespace trove {

// The card logic the regular and the word map share; each map keeps its own order and keys.

// What a map saves under: its frontier key and the two per-card progress keys. The card at
// position p keys its progress with the number firstNumber + p.
struct LevelMapKeys {
    std::string_view unlocked;
    std::string_view progress;
    std::string_view total;
    int firstNumber = 0;

    [[nodiscard]] std::string ProgressKey(size_t position) const;
    [[nodiscard]] std::string TotalKey(size_t position) const;
    // "Level" + number + "Completed", which the level run writes with the level's end.
    [[nodiscard]] std::string CompletedKey(size_t position) const;
};

enum class LevelMapFill { Normal, Testing };

// The card at position i when it still resolves.
[[nodiscard]] LevelCardInfo* LevelMapCardAt(const std::vector<LevelOrderData>& cards, size_t i);

// A fresh install starts at the first card with every bar empty out of one.
void LevelMapDefaultPrefs(eng::SettingsStore& store, const LevelMapKeys& keys, size_t cardCount);

// Reads the saved frontier into `frontier` (a savedrange::MapPosition, so never below the first
// card) before showing that card's bar with `slider`: a full bar of a level whose end is saved
// moves the frontier on through the map's own instance.
void LevelMapCheckFrontier(eng::SettingsStore& store, const LevelMapKeys& keys,
                           const std::vector<LevelOrderData>& cards, int& frontier,
                           void (LevelCardInfo::*slider)(int, int, bool));

// Locks every card not completed, then unlocks the frontier card if there is one.
void LevelMapUpdateLevel(const std::vector<LevelOrderData>& cards, int frontier);

template <class Data>
void LevelMapAssignIds(std::vector<Data>& levels) {
    for (size_t i = 0; i < levels.size(); ++i) levels[i].levelID = static_cast<int>(i);
}

// Cards before the frontier show completed and the frontier card playable; a testing fill makes
// every card playable. Only as many cards as have data are filled.
template <class Data>
void LevelMapFillCards(const std::vector<LevelOrderData>& cards, std::vector<Data>& levels, int frontier,
                       LevelMapFill mode) {
    const size_t count = std::min(cards.size(), levels.size());
    for (size_t i = 0; i < count; ++i) {
        Data& level = levels[i];
        LevelCardInfo* card = LevelMapCardAt(cards, i);
        if (!card) continue;
        if (mode == LevelMapFill::Testing) level.isLocked = false;
        if (level.levelID < frontier)
            card->setLevelCompleted(true);
        else if (level.levelID == frontier)
            level.isLocked = false;
        card->assignValues(level);
    }
}

}  // namespace trove
