#pragma once

#include <string>
#include <string_view>

namespace trove {

// A count with its noun: "1 Item", "3 Items". Every text keeps its words for every count but one,
// which reads as a person would say it.
[[nodiscard]] inline std::string Counted(long long n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace trove
