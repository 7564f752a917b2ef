#pragma once

#include <string>
#include <vector>

namespace trove {

// Where a level stands in the play order, as the level map answers it (LevelSelectionScript's
// LevelIndex). Serves the level managers until the map takes the question over.
struct LevelSelectionIndex {
    // The position in the stored play order of the level whose editor index is `val`; -1 when the
    // order does not hold it (or no regular level has that index).
    [[nodiscard]] static int LevelIndex(int val);
};

// The position of `name` in `order`, -1 when absent (exact, case-sensitive).
[[nodiscard]] int PositionInOrder(const std::vector<std::string>& order, const std::string& name);

}  // namespace trove
