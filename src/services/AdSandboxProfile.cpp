/*
 * Builds a sandbox profile by laying a JSON text over a complete set of defaults.
 * ParseSandboxProfile checks the document as a whole, then ReadNetwork and ReadFormat walk down to
 * the single fields, which ReadNumber and ReadCode check. Each reader writes into a target that
 * already holds its default, so a missing or unusable field leaves that value in place and
 * problems end up as lines in warnings, not as exceptions. ClampFill and ClampLatency apply the
 * same limits to values set at run time.
 */
#include "services/AdSandboxProfile.h"

#include "services/AdSandboxControl.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace svc {

namespace {

using nlohmann::json;

constexpr double kMaxRevenue = 100.0;
constexpr double kMaxExpiry = 7 * 24 * 3600.0;
constexpr double kMaxLength = 600.0;
constexpr int kMaxDepthWarnings = 64;

double Clamp(double value, double lo, double hi, double fallback, std::vector<std::string>* warnings,
             std::string_view where) {
    // Needs its own test: comparisons with NaN are false, so NaN would pass the range check below
    // as valid. Infinity also gives the fallback, not the nearer limit. A finite value outside the
    // range moves to that limit, so a fill of 1.7 becomes 1.
    if (!std::isfinite(value)) {
        if (warnings)
            warnings->push_back(std::string(where) + ": not a number, using " + std::to_string(fallback));
        return fallback;
    }
    if (value < lo || value > hi) {
        const double clamped = value < lo ? lo : hi;
        if (warnings)
            warnings->push_back(std::string(where) + ": " + std::to_string(value) +
                                " is out of range, using " + std::to_string(clamped));
        return clamped;
    }
    return value;
}

// Adds nothing once the list holds 64 lines, counting those the caller already had in it, so a
// profile full of unknown keys cannot flood the log.
void Warn(std::vector<std::string>& warnings, std::string line) {
    if (warnings.size() < kMaxDepthWarnings) warnings.push_back(std::move(line));
}

void ReadNumber(const json& record, const char* key, double& target, double lo, double hi,
                std::vector<std::string>& warnings, const std::string& where) {
    auto it = record.find(key);
    // A missing field is normal and gives no warning.
    if (it == record.end()) return;
    const std::string at = where + "." + key;
    if (!it->is_number()) {
        Warn(warnings, at + ": not a number, keeping " + std::to_string(target));
        return;
    }
    // The current target doubles as the fallback, so a rejected value keeps the default.
    target = Clamp(it->get<double>(), lo, hi, target, &warnings, at);
}

void ReadFormat(const json& record, SandboxFormatProfile& f, std::vector<std::string>& warnings,
                const std::string& where) {
    // This loop only reports misspelt or unknown names; the values are fetched by name below. A
    // new field must be added in both places.
    for (const auto& [key, value] : record.items()) {
        if (key != "fill" && key != "latency" && key != "revenue" && key != "expiry" && key != "length" &&
            key != "closeAfter")
            Warn(warnings, where + "." + key + ": unknown field, ignored");
        (void)value;
    }
    ReadNumber(record, "fill", f.fill, 0, 1, warnings, where);
    ReadNumber(record, "latency", f.latency, 0, kMaxLatency, warnings, where);
    ReadNumber(record, "revenue", f.revenue, 0, kMaxRevenue, warnings, where);
    // The lower limit of 1 matters: with an expiry of 0 an ad would count as expired the moment it
    // loaded.
    ReadNumber(record, "expiry", f.expiry, 1, kMaxExpiry, warnings, where);
    ReadNumber(record, "length", f.length, 1, kMaxLength, warnings, where);
    ReadNumber(record, "closeAfter", f.closeAfter, 0, kMaxLength, warnings, where);
    // Checked after both fields are read, since a profile may change just one. An interstitial
    // given only a length of 2 still has the default closeAfter of 3, which becomes 2 here.
    if (f.closeAfter > f.length) {
        Warn(warnings, where + ".closeAfter: longer than the ad, using its length");
        f.closeAfter = f.length;
    }
}

void ReadCode(const json& record, const char* key, int& target, std::vector<std::string>& warnings,
              const std::string& where) {
    auto it = record.find(key);
    if (it == record.end()) return;
    // A number written as 5.0 is a floating-point value in the JSON library and is refused as
    // well.
    if (!it->is_number_integer()) {
        Warn(warnings, where + "." + key + ": not a whole number, keeping " + std::to_string(target));
        return;
    }
    // Read in 64 bits so that 3000000000 reaches the range check whole. Codes outside int are
    // dropped, not clamped, because a code moved to the nearest limit would be a different code.
    const auto v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) {
        Warn(warnings, where + "." + key + ": out of range, keeping " + std::to_string(target));
        return;
    }
    target = static_cast<int>(v);
}

void ReadNetwork(const json& record, SandboxNetworkProfile& n, std::vector<std::string>& warnings,
                 const std::string& where) {
    if (!record.is_object()) {
        Warn(warnings, where + ": not an object, using the defaults");
        return;
    }
    if (auto it = record.find("sourceName"); it != record.end()) {
        // The limit of 64 counts bytes, not characters.
        if (it->is_string() && !it->get<std::string>().empty() && it->get<std::string>().size() <= 64)
            n.sourceName = it->get<std::string>();
        else
            Warn(warnings, where + ".sourceName: not a short text, keeping " + n.sourceName);
    }
    if (auto it = record.find("failureCodes"); it != record.end()) {
        if (it->is_object()) {
            ReadCode(*it, "noFill", n.codes.noFill, warnings, where + ".failureCodes");
            ReadCode(*it, "loadError", n.codes.loadError, warnings, where + ".failureCodes");
            ReadCode(*it, "showError", n.codes.showError, warnings, where + ".failureCodes");
        } else {
            Warn(warnings, where + ".failureCodes: not an object, ignored");
        }
    }
    if (auto it = record.find("formats"); it != record.end()) {
        if (!it->is_object()) {
            Warn(warnings, where + ".formats: not an object, ignored");
            // Leaving here skips nothing else, as formats is the last part read.
            return;
        }
        for (const auto& [key, value] : it->items()) {
            const auto format = ParseAdFormat(key);
            const std::string at = where + ".formats." + key;
            if (!format) {
                Warn(warnings, at + ": no such format, ignored");
            } else if (!value.is_object()) {
                Warn(warnings, at + ": not an object, ignored");
            } else {
                // Only the fields named in the profile change; the format's others keep their
                // defaults.
                ReadFormat(value, n.Of(*format), warnings, at);
            }
        }
    }
}

}  // namespace

double ClampFill(double rate, std::vector<std::string>* warnings, std::string_view where) {
    // A rate that is not a finite number becomes 1, so every load fills.
    return Clamp(rate, 0, 1, 1, warnings, where);
}

double ClampLatency(double seconds, std::vector<std::string>* warnings, std::string_view where) {
    // A latency that is not a finite number becomes 1 second.
    return Clamp(seconds, 0, kMaxLatency, 1, warnings, where);
}

// Both networks get the same figures per format and differ in source name and codes. Only app-open
// ads set an expiry here; the other formats take the one SandboxFormatProfile starts with. For the
// rewarded formats closeAfter equals length, so the close button comes no earlier than the reward.
SandboxProfile DefaultSandboxProfile() {
    SandboxProfile p;
    p.admob.sourceName = "AdMob Network";
    p.admob.codes = {3, 2, 4};
    p.max.sourceName = "AppLovin";
    p.max.codes = {204, -1000, -23};
    for (auto* n : {&p.admob, &p.max}) {
        n->Of(AdFormat::Interstitial) = {
            .fill = 1, .latency = 1, .revenue = 0.004, .length = 8, .closeAfter = 3};
        n->Of(AdFormat::Rewarded) = {
            .fill = 1, .latency = 1.5, .revenue = 0.012, .length = 15, .closeAfter = 15};
        n->Of(AdFormat::RewardedInterstitial) = {
            .fill = 1, .latency = 1.5, .revenue = 0.01, .length = 15, .closeAfter = 15};
        n->Of(AdFormat::AppOpen) = {
            .fill = 1, .latency = 1, .revenue = 0.003, .expiry = 4 * 3600, .length = 5, .closeAfter = 2};
        n->Of(AdFormat::Banner) = {
            .fill = 1, .latency = 0.5, .revenue = 0.0002, .length = 1, .closeAfter = 0};
        n->Of(AdFormat::MRec) = {.fill = 1, .latency = 0.5, .revenue = 0.0005, .length = 1, .closeAfter = 0};
    }
    return p;
}

SandboxProfile ParseSandboxProfile(std::string_view text, std::vector<std::string>& warnings) {
    SandboxProfile profile = DefaultSandboxProfile();
    // Tested before parsing, so an oversized text costs no parsing time; exactly 1048576 bytes is
    // still accepted.
    if (text.size() > (1u << 20)) {
        warnings.push_back("profile: larger than a megabyte, using the defaults");
        return profile;
    }
    json doc;
    try {
        // The two flags turn exceptions on, which the catch below relies on, and allow comments in
        // the profile. An empty text is a parse error too and ends with the defaults.
        doc = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const std::exception& e) {
        warnings.push_back(std::string("profile: not JSON (") + e.what() + "), using the defaults");
        return profile;
    }
    // Valid JSON may also be a bare number or an array, which has no networks to look up.
    if (!doc.is_object()) {
        warnings.push_back("profile: not an object, using the defaults");
        return profile;
    }
    // A network the document leaves out keeps its defaults without a warning.
    for (const auto& [key, value] : doc.items()) {
        if (key == "admob")
            ReadNetwork(value, profile.admob, warnings, "admob");
        else if (key == "max")
            ReadNetwork(value, profile.max, warnings, "max");
        else if (key == "consent" || key == "tracking")
            continue;  // the consent service's part of the profile (ParseConsentProfile)
        else
            Warn(warnings, "profile." + key + ": unknown network, ignored");
    }
    return profile;
}

}  // namespace svc
