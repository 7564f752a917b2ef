/*
 * Turns a JSON threshold document into an LTVData, or into an error text when any part of it is
 * unfit. The built-in text goes through the same parser as any other, so both obey one set of
 * rules. A result is handed back only once all five thresholds have passed, so a caller never sees
 * a half-filled set.
 */
#include "game/ads/LTVData.h"

#include "game/ads/FirebaseManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace trove {

namespace {

// The limit is inclusive: 65536 bytes still parse, 65537 are refused before any parsing work.
constexpr size_t kMaxBytes = 64 * 1024;

}  // namespace

std::string_view BuiltInLTVJson() {
    return FirebaseManager::kBuiltInLtvJson;
}

LTVData BuiltInLTVData() {
    std::string error;
    // The built-in text is ours and reads; should it ever not, no threshold event is better than
    // a wrong one.
    if (auto r = ParseLTVJson(BuiltInLTVJson(), error)) return r->ltvjson;
    // All five thresholds are 0 here, and the error text is dropped.
    return {};
}

// On success `error` is left as it was, so callers must test the returned optional and not the
// string.
std::optional<RootObject> ParseLTVJson(std::string_view text, std::string& error) noexcept {
    try {
        if (text.size() > kMaxBytes) {
            error = "larger than " + std::to_string(kMaxBytes) + " bytes";
            return std::nullopt;
        }
        // The last argument turns parse exceptions off; bad text comes back as a discarded value
        // instead.
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            error = "not JSON";
            return std::nullopt;
        }
        // The order matters: `j` is const, and operator[] on a const object must not be given a
        // key that is absent.
        if (!j.is_object() || !j.contains("ltvjson") || !j["ltvjson"].is_object()) {
            error = "no \"ltvjson\" object";
            return std::nullopt;
        }
        const nlohmann::json& o = j["ltvjson"];
        RootObject out;
        // Pairs each key with its field so that one loop applies the same checks to all; a new
        // threshold needs a row here.
        const std::pair<const char*, float LTVData::*> members[] = {
            {"AdLTV_OneDay_Top10Percent", &LTVData::AdLTV_OneDay_Top10Percent},
            {"AdLTV_OneDay_Top20Percent", &LTVData::AdLTV_OneDay_Top20Percent},
            {"AdLTV_OneDay_Top30Percent", &LTVData::AdLTV_OneDay_Top30Percent},
            {"AdLTV_OneDay_Top40Percent", &LTVData::AdLTV_OneDay_Top40Percent},
            {"AdLTV_OneDay_Top50Percent", &LTVData::AdLTV_OneDay_Top50Percent},
        };
        for (const auto& [name, member] : members) {
            const auto it = o.find(name);
            if (it == o.end()) {
                error = std::string("\"") + name + "\" is missing";
                return std::nullopt;
            }
            if (!it->is_number()) {
                error = std::string("\"") + name + "\" is not a number";
                return std::nullopt;
            }
            const double v = it->get<double>();
            const float f = static_cast<float>(v);
            // Both widths are tested because 1e39 is finite as a double but too large for a float.
            // The sign is read from the double, since a tiny negative could round to zero as a
            // float. Zero itself is accepted.
            if (!std::isfinite(v) || !std::isfinite(f) || v < 0) {
                error = std::string("\"") + name + "\" is negative or out of range";
                return std::nullopt;
            }
            out.ltvjson.*member = f;
        }
        return out;
    } catch (...) {
        // The function is noexcept, so an exception that got past this point, such as a failed
        // allocation, would end the program.
        error = "unreadable";
        return std::nullopt;
    }
}

}  // namespace trove
