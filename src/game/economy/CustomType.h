#pragma once

#include <optional>
#include <string_view>

namespace trove {

// The kinds of daily mission. A kind's name, spelled exactly, starts every key of its mission.
enum class CustomType {
    Compass = 0,
    Magnifier = 1,
    CollectThings = 2,
    WatchAds = 3,
    SpecialChalange = 4,
    HardChalange = 5,
    Time = 6
};

inline constexpr int kCustomTypeCount = 7;

// "Compass", "Magnifier", "CollectThings", "WatchAds", "SpecialChalange", "HardChalange", "Time".
[[nodiscard]] std::string_view CustomTypeName(CustomType type);
// Null for a name that is none of the above.
[[nodiscard]] std::optional<CustomType> CustomTypeFromName(std::string_view name);

}  // namespace trove
