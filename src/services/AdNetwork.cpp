/*
 * Maps ad formats to their text keys and back through one table indexed by the enum's value, so
 * kKeys must keep AdFormat's order.
 */
#include "services/AdNetwork.h"

#include <array>

namespace svc {

namespace {
constexpr std::array<std::string_view, kAdFormatCount> kKeys = {"banner",   "mrec",    "inter",
                                                                "rewarded", "rvinter", "appopen"};
}

std::string_view AdFormatKey(AdFormat format) {
    const auto index = static_cast<size_t>(format);
    return index < kKeys.size() ? kKeys[index] : std::string_view{};
}

// Matches exactly, case included; an unknown or empty key gives nullopt.
std::optional<AdFormat> ParseAdFormat(std::string_view key) {
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i] == key) return static_cast<AdFormat>(i);
    return std::nullopt;
}

bool IsFullScreen(AdFormat format) {
    return format != AdFormat::Banner && format != AdFormat::MRec;
}

}  // namespace svc
