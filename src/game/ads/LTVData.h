#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trove {

// The ad lifetime-value thresholds of a player's first day, US dollars. Read as single-precision
// floats, as the threshold document is; the hub widens them to doubles.
struct LTVData {
    float AdLTV_OneDay_Top10Percent = 0.f;
    float AdLTV_OneDay_Top20Percent = 0.f;
    float AdLTV_OneDay_Top30Percent = 0.f;
    float AdLTV_OneDay_Top40Percent = 0.f;
    float AdLTV_OneDay_Top50Percent = 0.f;

    bool operator==(const LTVData&) const = default;
};

// The threshold document: {"ltvjson": {...the five members...}}.
struct RootObject {
    LTVData ltvjson;
};

// The built-in threshold document (the remote key "LTVjson_Android" may replace it).
[[nodiscard]] std::string_view BuiltInLTVJson();
[[nodiscard]] LTVData BuiltInLTVData();

// The thresholds of a document, or nothing with `error` set: not JSON, no "ltvjson" object, or a
// threshold missing, not a number, negative or not finite. Never throws; 64 KiB at most.
[[nodiscard]] std::optional<RootObject> ParseLTVJson(std::string_view text, std::string& error) noexcept;

}  // namespace trove
