#pragma once

#include <functional>
#include <string>
#include <vector>

namespace trove {

// Where a level stands in the play order, for the level managers. The level map answers
// (LevelSelectionScript::LevelIndex); a scene without a map, or one whose map has not woken yet,
// gets the same answer from the regular manager's catalogue and the stored order.
struct LevelSelectionIndex {
    // The level map's answer while a map is awake: the map sits above the level managers, so it
    // hands its answer down here when it wakes and takes it back when it goes.
    static inline std::function<int(int)> mapIndex;

    // The position in the play order of the level whose editor index is `val`; -1 when the order
    // does not hold it (or no regular level has that index).
    [[nodiscard]] static int LevelIndex(int val);
};

// The position of `name` in `order`, -1 when absent (exact, case-sensitive).
[[nodiscard]] int PositionInOrder(const std::vector<std::string>& order, const std::string& name);

}  // namespace trove
