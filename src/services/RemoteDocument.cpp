/*
 * Turns the text of a remote configuration into typed values and back, and converts single values
 * to the type a getter wants. Parsing checks the size, the JSON, the top-level object and the key
 * count in that order, then takes the members one by one: a bad document fails as a whole, a bad
 * member only costs its own key and a warning. Values keep the type they had in the JSON; the As
 * functions convert later, on each read, and answer nullopt rather than a near guess.
 */
#include "services/RemoteDocument.h"

#include "engine/json/Records.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

namespace svc {

namespace {

const char* KindOf(const nlohmann::json& v) {
    if (v.is_null()) return "null";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return "a value";
}

std::optional<RemoteScalar> ScalarOf(const nlohmann::json& v) {
    if (v.is_boolean()) return RemoteScalar{v.get<bool>()};
    // Asked before is_number_integer, which is true for unsigned numbers too. A value past the
    // int64_t range becomes a double instead of wrapping negative: 9223372036854775808 is kept as
    // about 9.22e18.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return RemoteScalar{static_cast<double>(u)};
        return RemoteScalar{static_cast<int64_t>(u)};
    }
    if (v.is_number_integer()) return RemoteScalar{v.get<int64_t>()};
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // JSON cannot write infinity or NaN; the library would dump them as null, which does not
        // read back as a value.
        if (!std::isfinite(d)) return std::nullopt;
        return RemoteScalar{d};
    }
    if (v.is_string()) return RemoteScalar{v.get<std::string>()};
    return std::nullopt;
}

std::optional<int64_t> LongOfDouble(double d) {
    // Only a double without a fraction counts: 3.0 gives 3, 3.5 gives nothing.
    if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
    // 2^63 is the first double past the range.
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
    // The range check must come first, as casting a double outside the range is undefined. -2^63
    // itself fits and passes.
    return static_cast<int64_t>(d);
}

}  // namespace

RemoteDocumentParse ParseRemoteDocument(std::string_view text) noexcept {
    // Starts as Malformed, so each early return needs to set only the error.
    RemoteDocumentParse out;
    try {
        if (text.size() > kMaxRemoteDocumentBytes) {
            out.error = "the document is " + std::to_string(text.size()) + " bytes, more than " +
                        std::to_string(kMaxRemoteDocumentBytes);
            return out;
        }
        std::string error;
        std::optional<nlohmann::json> doc = eng::ParseJson(text, error);
        if (!doc) {
            out.error = "not JSON: " + error;
            return out;
        }
        if (!doc->is_object()) {
            out.error = "not an object of keys";
            return out;
        }
        if (doc->size() > kMaxRemoteKeys) {
            out.error = "more than " + std::to_string(kMaxRemoteKeys) + " keys";
            return out;
        }
        size_t skipped = 0;
        // Bounds the list however bad the document is: with 20 unusable keys the first 16 get a
        // line each and the last line reads "4 more keys left out".
        auto warn = [&](std::string line) {
            if (out.warnings.size() < kMaxRemoteWarnings)
                out.warnings.push_back(std::move(line));
            else
                ++skipped;
        };
        for (const auto& [key, value] : doc->items()) {
            if (key.empty() || key.size() > kMaxRemoteKeyBytes) {
                warn("a key of " + std::to_string(key.size()) + " characters is left out");
                continue;
            }
            std::optional<RemoteScalar> scalar = ScalarOf(value);
            if (!scalar) {
                warn("\"" + key + "\" is " + KindOf(value) + ", not a switch, number or text; left out");
                continue;
            }
            out.values.insert_or_assign(key, std::move(*scalar));
        }
        if (skipped > 0) out.warnings.push_back(std::to_string(skipped) + " more keys left out");
        // Set only after the whole walk, so Parsed means that every member was looked at.
        out.status = RemoteDocumentStatus::Parsed;
        return out;
    } catch (const std::exception& e) {
        // Only an allocation can throw here; the document is then no configuration we can hold.
        RemoteDocumentParse failed;
        failed.error = e.what();
        return failed;
    }
}

std::string WriteRemoteDocument(const RemoteValues& values) {
    // Made an object explicitly: a default value is null, and an empty set would be written as
    // "null", which ParseRemoteDocument refuses, instead of "{}".
    nlohmann::json doc = nlohmann::json::object();
    // Each value is stored under its own type, so it reads back as the same one: a double 3.0 is
    // written "3.0" and does not come back as a whole number.
    for (const auto& [key, value] : values) std::visit([&, &k = key](const auto& v) { doc[k] = v; }, value);
    // Replaced, not thrown: a text with broken UTF-8 came from the server and is kept as it reads.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<int64_t> AsLong(const RemoteScalar& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return LongOfDouble(*d);
    if (const auto* s = std::get_if<std::string>(&v)) {
        int64_t n = 0;
        const char* end = s->data() + s->size();
        auto [p, ec] = std::from_chars(s->data(), end, n);
        // The text must be used up to its end: "12" gives 12, while "12px", "1.5", " 12" and "+12"
        // give nothing. A number past the range sets ec and fails as well.
        if (ec == std::errc{} && p == end && !s->empty()) return n;
    }
    return std::nullopt;
}

std::optional<double> AsDouble(const RemoteScalar& v) {
    // Beyond 2^53 the nearest double is returned, so 9007199254740993 becomes 9007199254740992.
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* s = std::get_if<std::string>(&v)) {
        double d = 0;
        const char* end = s->data() + s->size();
        auto [p, ec] = std::from_chars(s->data(), end, d);
        // from_chars also accepts "inf" and "nan", hence the last check.
        if (ec == std::errc{} && p == end && !s->empty() && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

std::optional<bool> AsBool(const RemoteScalar& v) {
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    if (const auto* i = std::get_if<int64_t>(&v)) {
        // Other whole numbers are not taken as true: 2 has no reading as a switch. Neither has a
        // double, even 1.0.
        if (*i == 0 || *i == 1) return *i == 1;
        return std::nullopt;
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
        // Matched exactly; "True" or "yes" is no switch.
        if (*s == "true" || *s == "1") return true;
        if (*s == "false" || *s == "0") return false;
    }
    return std::nullopt;
}

std::string AsString(const RemoteScalar& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    // Double is the one type left here. The JSON form keeps the point, so 2.0 gives "2.0".
    return nlohmann::json(std::get<double>(v)).dump();
}

}  // namespace svc
