/*
 * Converts between mission kinds and their names through one table, where a kind's enum value is
 * its index.
 */
#include "game/economy/CustomType.h"

#include <array>

namespace trove {

namespace {
// The order must follow the enum values: WatchAds = 3 finds the fourth name.
constexpr std::array<std::string_view, kCustomTypeCount> kNames{
    "Compass", "Magnifier", "CollectThings", "WatchAds", "SpecialChalange", "HardChalange", "Time"};
}  // namespace

std::string_view CustomTypeName(CustomType type) {
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::optional<CustomType> CustomTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<CustomType>(i);
    return std::nullopt;
}

}  // namespace trove
