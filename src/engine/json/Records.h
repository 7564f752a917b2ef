#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

// Records are JSON objects read field by field: a missing (or null) field gives the default quietly, a field
// of the wrong type gives the default and one log line, so bad data files never stop the game.

// Parses `text`; on failure gives nullopt and says why in `error`. Never throws. Nesting deeper than
// kMaxJsonDepth is refused, since such text is never one of our records.
inline constexpr int kMaxJsonDepth = 256;
[[nodiscard]] std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

// The named field of an object; null when `record` is no object or lacks it.
[[nodiscard]] const nlohmann::json* Field(const nlohmann::json& record, std::string_view name);

namespace records_detail {
void LogMismatch(std::string_view field, const nlohmann::json& value, const char* expected);

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
const char* Expected() {
    if constexpr (std::is_same_v<T, bool>)
        return "a boolean";
    else if constexpr (std::is_integral_v<T>)
        return "an integer in range";
    else if constexpr (std::is_floating_point_v<T>)
        return "a number in range";
    else if constexpr (std::is_same_v<T, std::string>)
        return "a string";
    else if constexpr (IsVector<T>::value)
        return "an array";
    else
        return "a value";
}

// Converts `v` to T when its JSON type fits; false otherwise (and `out` untouched).
template <typename T>
bool ReadAs(const nlohmann::json& v, T& out) {
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        out = v;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return false;
        out = v.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (!std::in_range<T>(u)) return false;
            out = static_cast<T>(u);
            return true;
        }
        if (v.is_number_integer()) {
            const auto i = v.get<int64_t>();
            if (!std::in_range<T>(i)) return false;
            out = static_cast<T>(i);
            return true;
        }
        if (v.is_number_float()) {
            // 3.0 is an integer written by a tool that only knows doubles; 3.5 is not.
            const double d = v.get<double>();
            if (!std::isfinite(d) || d != std::floor(d)) return false;
            if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
                d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
                return false;
            out = static_cast<T>(d);
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) return false;
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array()) return false;
        T items;
        items.reserve(v.size());
        for (const auto& element : v) {
            typename T::value_type item{};
            if (!ReadAs(element, item)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else {
        static_assert(!sizeof(T*), "Get reads bool, integers, floats, strings, json and vectors of them");
    }
}
}  // namespace records_detail

// `record[field]` as T, or `def` when missing or null; on a type mismatch logs one line and gives `def`.
template <typename T>
[[nodiscard]] T Get(const nlohmann::json& record, std::string_view field, T def) {
    const nlohmann::json* v = Field(record, field);
    // null is how writers say "not set".
    if (!v || (v->is_null() && !std::is_same_v<T, nlohmann::json>)) return def;
    T out = def;
    if (!records_detail::ReadAs(*v, out)) {
        records_detail::LogMismatch(field, *v, records_detail::Expected<T>());
        return def;
    }
    return out;
}
[[nodiscard]] inline std::string Get(const nlohmann::json& record, std::string_view field, const char* def) {
    return Get<std::string>(record, field, std::string(def));
}

// JSON text of `value`; never throws (invalid UTF-8 in strings becomes U+FFFD). `indent` < 0: one line.
[[nodiscard]] std::string WriteJson(const nlohmann::json& value, int indent = -1);
// Writes `value` to `path` through a temporary file and a rename, so a crash leaves the old file or
// the new one, never half of one. Logs and returns false when it cannot.
bool WriteJsonFile(const std::string& path, const nlohmann::json& value, int indent = 2);
// Reads and parses a JSON file; nullopt with `error` when missing or malformed.
[[nodiscard]] std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string& error);

}  // namespace eng
