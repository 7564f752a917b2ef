#pragma once

#include <string_view>

namespace trove {

// The placements a caller names when it asks for an ad; the facade knows them as
// Karvex::Placeholders. The names are the ads configuration's member names and appear on every ad
// report, and the values are the configuration's member order, so neither may change.
enum class Placeholders : int {
    Default = 0,
    Menu = 1,
    Selection = 2,
    Selection1 = 3,
    Selection2 = 4,
    LevelComplete = 5,
    LevelFailed = 6,
    GamePlay = 7,
    GamePlay1 = 8,
    AdBreak = 9,
    Revive = 10,
    Reward = 11,
    SkipLevel = 12,
    Shop = 13,
};
inline constexpr int kPlaceholdersCount = 14;

// "Menu" for Placeholders::Menu; empty for a value outside the enumeration.
[[nodiscard]] std::string_view PlaceholderName(Placeholders placement);

}  // namespace trove
