/*
 * Holds the saved-progress and locking steps for whichever map passes in its keys and cards.
 * LevelMapDefaultPrefs seeds missing keys, LevelMapCheckFrontier reads the frontier and feeds that
 * card's saved counts to the map's slider method, and LevelMapUpdateLevel redraws the locks around
 * a frontier.
 */
#include "game/modes/LevelMapCards.h"

#include "engine/prefs/SettingsStore.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/modes/MapDots.h"

namespace trove {

std::string LevelMapKeys::ProgressKey(size_t position) const {
    return std::string(progress) + std::to_string(firstNumber + static_cast<int>(position));
}

std::string LevelMapKeys::TotalKey(size_t position) const {
    return std::string(total) + std::to_string(firstNumber + static_cast<int>(position));
}

std::string LevelMapKeys::CompletedKey(size_t position) const {
    return savedkeys::Completed(firstNumber + static_cast<int>(position));
}

LevelCardInfo* LevelMapCardAt(const std::vector<LevelOrderData>& cards, size_t i) {
    return i < cards.size() ? cards[i].levelBtn.Resolve() : nullptr;
}

void LevelMapDefaultPrefs(eng::SettingsStore& store, const LevelMapKeys& keys, size_t cardCount) {
    if (!store.HasKey(keys.unlocked)) store.SetInt(keys.unlocked, 0);
    for (size_t i = 0; i < cardCount; ++i) {
        if (!store.HasKey(keys.ProgressKey(i))) store.SetInt(keys.ProgressKey(i), 0);
        // The total starts at 1 because SetBar treats anything lower as damage and logs a warning;
        // 0 of 1 is a plain empty bar.
        if (!store.HasKey(keys.TotalKey(i))) store.SetInt(keys.TotalKey(i), 1);
    }
}

void LevelMapCheckFrontier(eng::SettingsStore& store, const LevelMapKeys& keys,
                           const std::vector<LevelOrderData>& cards, int& frontier,
                           void (LevelCardInfo::*slider)(int, int, bool)) {
    // The reference is to the map's own counter, and the slider call below may raise it through
    // the map's instance. It must therefore be assigned first, and can be one higher on return.
    frontier = ReadSaved(store, keys.unlocked, savedrange::MapPosition);
    // A frontier equal to the card count means that every card is done, so there is no bar to
    // show.
    if (static_cast<size_t>(frontier) < cards.size()) {
        const size_t n = static_cast<size_t>(frontier);
        // A total below 1 is left for the card to refuse: such a bar stays empty.
        if (LevelCardInfo* card = LevelMapCardAt(cards, n))
            (card->*slider)(ReadSaved(store, keys.ProgressKey(n), savedrange::Count),
                            ReadSaved(store, keys.TotalKey(n), savedrange::Count.Missing(1)),
                            ReadSavedFlag(store, keys.CompletedKey(n)));
    }
    RefreshMapDots();
}

void LevelMapUpdateLevel(const std::vector<LevelOrderData>& cards, int frontier) {
    for (size_t i = 0; i < cards.size(); ++i)
        if (LevelCardInfo* card = LevelMapCardAt(cards, i); card && !card->isCompleted()) card->levelLocked();
    // This has to follow the loop, which has just locked the frontier card along with the others.
    if (frontier >= 0)
        if (LevelCardInfo* card = LevelMapCardAt(cards, static_cast<size_t>(frontier))) card->levelUnlocked();
}

}  // namespace trove
