#pragma once

#include "game/ads/Placeholder.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trove {

// The ads configuration document. The first fourteen members are the placements, in the order
// of Placeholders; the last four are sections. The order matters: the network traversal visits
// the members in it. A member absent from the text stays absent.
struct Root {
    std::optional<Placeholder> Default;
    std::optional<Placeholder> Menu;
    std::optional<Placeholder> Selection;
    std::optional<Placeholder> Selection1;
    std::optional<Placeholder> Selection2;
    std::optional<Placeholder> LevelComplete;
    std::optional<Placeholder> LevelFailed;
    std::optional<Placeholder> GamePlay;
    std::optional<Placeholder> GamePlay1;
    std::optional<Placeholder> AdBreak;
    std::optional<Placeholder> Revive;
    std::optional<Placeholder> Reward;
    std::optional<Placeholder> SkipLevel;
    std::optional<Placeholder> Shop;
    std::optional<Placeholder> BannerAds;
    std::optional<Placeholder> OpenAds;
    std::optional<Placeholder> RVInters;
    std::optional<Placeholder> Configs;

    bool operator==(const Root&) const = default;
};

struct RootMember {
    std::string_view name;
    std::optional<Placeholder> Root::*member;
};
inline constexpr size_t kRootMemberCount = 18;
// The eighteen members by JSON name, in declaration order.
[[nodiscard]] std::span<const RootMember, kRootMemberCount> RootMembers();

enum class AdsConfigStatus {
    Parsed,      // a document; `root` holds it
    NoDocument,  // well-formed JSON that is no object (null, a list, a number...)
    Malformed,   // not JSON, nested too deep or too large
};

struct AdsConfigParse {
    AdsConfigStatus status = AdsConfigStatus::Malformed;
    std::shared_ptr<const Root> root;  // set when Parsed
    std::string error;                 // why not Parsed
    // Parsed: what was read as absent or as a default (a wrong type, an unknown member), one line
    // each, at most kMaxAdsConfigWarnings of them and then one line that counts the rest.
    std::vector<std::string> warnings;
};

inline constexpr size_t kMaxAdsConfigWarnings = 32;
// A real configuration is a few kilobytes; anything this large is not one.
inline constexpr size_t kMaxAdsConfigBytes = 1 << 20;

// Reads a configuration document. Never throws, whatever the text: a fuzz target's entry point.
// Member, record and field names are matched exactly; values of the wrong type read as their
// defaults, records and members of the wrong type as absent, each with one warning.
[[nodiscard]] AdsConfigParse ParseAdsConfig(std::string_view text) noexcept;

}  // namespace trove
