#pragma once

#include "services/Analytics.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace svc {

// One event as a service received it: when (device clock, UTC seconds), which service ("firebase",
// "bytebrew", "appsflyer"), its name and its parameters in order.
struct AnalyticsRecord {
    double time = 0;
    std::string service;
    std::string name;
    std::vector<AnalyticsParam> params;

    bool operator==(const AnalyticsRecord&) const = default;
};

// "string", "int" or "double".
[[nodiscard]] std::string_view ParamTypeName(const AnalyticsParam& param);
// The value as a person would write it in a script: text as is, numbers in their shortest form.
[[nodiscard]] std::string ParamValueText(const AnalyticsParam& param);

// One line of an event file, without its line end:
// {"time":"2024-05-01T12:00:00Z","service":"firebase","name":"LevelStart",
//  "params":[{"name":"LevelNo","type":"int","value":3}, ...]}
[[nodiscard]] std::string ToJsonLine(const AnalyticsRecord& record);
// The record of one such line, or nothing when the line is not one (a torn line, another file).
[[nodiscard]] std::optional<AnalyticsRecord> ParseJsonLine(std::string_view line) noexcept;

struct EventFileRead {
    std::vector<AnalyticsRecord> events;
    size_t skipped = 0;  // lines that were no event (a torn last line among them)
    bool opened = false;
};
// Every event of a file, in order. A line that does not read whole is skipped, never half passed on.
[[nodiscard]] EventFileRead ReadEventFile(const std::string& path);

}  // namespace svc
