/*
 * Finds a level's place in the play order, from the level map's callback when one is set and
 * otherwise by looking up the level's name in the stored order.
 */
#include "game/flow/LevelSelectionIndex.h"

#include "engine/Engine.h"
#include "game/flow/SimpleLevels_LevelManager.h"

#include <algorithm>

namespace trove {

int PositionInOrder(const std::vector<std::string>& order, const std::string& name) {
    const auto it = std::find(order.begin(), order.end(), name);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

int LevelSelectionIndex::LevelIndex(int val) {
    if (mapIndex) return mapIndex(val);
    const SimpleLevels_LevelManager* regular = SimpleLevels_LevelManager::Instance;
    if (!regular || val < 0 || static_cast<size_t>(val) >= regular->withCloudsLevels.size()) return -1;
    // FrozenLevelOrder stores the order if none is saved yet, so this lookup can write to the
    // settings.
    const std::vector<std::string> order =
        SplitLevelOrder(SimpleLevels_LevelManager::FrozenLevelOrder(regular->GetEngine().Settings()));
    return PositionInOrder(order, regular->withCloudsLevels[static_cast<size_t>(val)].levelName);
}

}  // namespace trove
