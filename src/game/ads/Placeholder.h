#pragma once

#include "game/ads/AdType.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace trove {

// One member of the ads configuration: a placement (reads Inter and RV) or a section (reads the one
// record it is named for). A record absent from the text stays absent here rather than taking the
// defaults, so a placement without its Inter falls back to Default and a document without a Config
// record leaves the SDK's switches alone.
struct Placeholder {
    std::string Name;  // descriptive only
    std::optional<AdType> Inter;
    std::optional<AdType> RV;
    std::optional<AdType> SimpleBanner;
    std::optional<AdType> MedRect;
    std::optional<AdType> OpenAd;
    std::optional<AdType> RVInter;
    std::optional<AdType> Config;

    bool operator==(const Placeholder&) const = default;
};

struct PlaceholderRecord {
    std::string_view name;
    std::optional<AdType> Placeholder::*record;
};
// The seven records by JSON name, in declaration order.
[[nodiscard]] std::span<const PlaceholderRecord> PlaceholderRecords();

}  // namespace trove
