/*
 * Turns analytics records into single JSON lines and back, and reads whole event files. ToJsonLine
 * writes a type name beside each parameter value, and ParseJsonLine uses it to rebuild the same
 * variant alternative, so the two must change together. ReadEventFile splits a file into lines,
 * keeps those that parse completely and counts the others that are not blank. Times are stored in
 * whole UTC seconds, so a fraction of a second does not survive the round trip.
 */
#include "services/AnalyticsRecord.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <ctime>
#include <fstream>

namespace svc {

namespace {

using nlohmann::json;

std::string IsoTime(double t) {
    // Floor and not a plain cast, which would round times before 1970 up: -0.5 has to become -1,
    // not 0.
    const auto whole = static_cast<std::time_t>(std::floor(t));
    std::tm tm{};
    gmtime_r(&whole, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::optional<double> ParseIsoTime(const std::string& s) {
    std::tm tm{};
    const char* end = strptime(s.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    // The whole text must match, so anything after the Z is refused. timegm then reads the fields
    // as UTC, where mktime would apply the device's time zone.
    if (!end || *end != '\0') return std::nullopt;
    return static_cast<double>(timegm(&tm));
}

}  // namespace

std::string_view ParamTypeName(const AnalyticsParam& param) {
    // The index follows the order of the alternatives in AnalyticsParam::value; reordering them
    // there changes these names.
    switch (param.value.index()) {
        case 0:
            return "string";
        case 1:
            return "int";
        default:
            return "double";
    }
}

std::string ParamValueText(const AnalyticsParam& param) {
    if (const auto* s = std::get_if<std::string>(&param.value)) return *s;
    if (const auto* i = std::get_if<int64_t>(&param.value)) return std::to_string(*i);
    // The JSON writer gives the shortest text that reads back to the same number: 0.1 stays 0.1,
    // where std::to_string gives 0.100000. A whole double keeps its point, as in 3.0.
    return json(std::get<double>(param.value)).dump();
}

std::string ToJsonLine(const AnalyticsRecord& record) {
    // Keys in a fixed order, so that a person reading the file sees time, service, name first.
    nlohmann::ordered_json line;
    line["time"] = IsoTime(record.time);
    line["service"] = record.service;
    line["name"] = record.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const AnalyticsParam& p : record.params) {
        nlohmann::ordered_json one;
        one["name"] = p.name;
        one["type"] = ParamTypeName(p);
        std::visit([&one](const auto& x) { one["value"] = x; }, p.value);
        params.push_back(std::move(one));
    }
    line["params"] = std::move(params);
    // Replaced, never thrown: an odd byte in a name must not cost the line.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<AnalyticsRecord> ParseJsonLine(std::string_view line) noexcept {
    try {
        // With exceptions turned off, bad JSON gives a discarded value, which is not an object and
        // so fails the next test.
        const json j = json::parse(line, nullptr, false);
        if (!j.is_object()) return std::nullopt;
        const auto time = j.find("time");
        const auto service = j.find("service");
        const auto name = j.find("name");
        const auto params = j.find("params");
        if (time == j.end() || !time->is_string() || service == j.end() || !service->is_string() ||
            name == j.end() || !name->is_string() || params == j.end() || !params->is_array())
            return std::nullopt;
        AnalyticsRecord r;
        const auto t = ParseIsoTime(time->get<std::string>());
        if (!t) return std::nullopt;
        r.time = *t;
        r.service = service->get<std::string>();
        r.name = name->get<std::string>();
        // One bad parameter rejects the whole record, so no event comes back with parameters
        // missing.
        for (const json& p : *params) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("type") ||
                !p.contains("value"))
                return std::nullopt;
            AnalyticsParam param{p["name"].get<std::string>(), std::string()};
            const json& type = p["type"];
            const json& v = p["value"];
            if (type == "string" && v.is_string())
                param.value = v.get<std::string>();
            else if (type == "int" && v.is_number_integer())
                param.value = v.get<int64_t>();
            else if (type == "double" && v.is_number())
                param.value = v.get<double>();
            else
                return std::nullopt;
            r.params.push_back(std::move(param));
        }
        return r;
    } catch (...) {
        return std::nullopt;
    }
}

EventFileRead ReadEventFile(const std::string& path) {
    EventFileRead out;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves opened false, which tells it apart from an empty one.
    if (!in) return out;
    out.opened = true;
    std::string line;
    while (std::getline(in, line)) {
        // A last line without its line end was being written when the process stopped.
        if (in.eof() || line.empty()) {
            if (!line.empty()) ++out.skipped;
            continue;
        }
        if (auto r = ParseJsonLine(line))
            out.events.push_back(std::move(*r));
        else
            ++out.skipped;
    }
    return out;
}

}  // namespace svc
