/*
 * Uses the enum value as an index into the configuration names, so the table must keep enum order:
 * 9 gives "AdBreak", while -1 and 14 give an empty view.
 */
#include "game/ads/Placeholders.h"

#include <array>

namespace trove {

std::string_view PlaceholderName(Placeholders placement) {
    static constexpr std::array<std::string_view, kPlaceholdersCount> kNames = {
        "Default",  "Menu",      "Selection", "Selection1", "Selection2", "LevelComplete", "LevelFailed",
        "GamePlay", "GamePlay1", "AdBreak",   "Revive",     "Reward",     "SkipLevel",     "Shop"};
    const int index = static_cast<int>(placement);
    if (index < 0 || index >= kPlaceholdersCount) return {};
    return kNames[static_cast<size_t>(index)];
}

}  // namespace trove
