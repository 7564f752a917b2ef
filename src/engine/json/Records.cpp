/*
 * Turns text into JSON values and back, with failures reported as a nullopt, a false or a log line
 * instead of an exception. Files and strings share one path: ReadJsonFile ends in ParseJson, and
 * WriteJsonFile gets its text from WriteJson.
 */
#include "engine/json/Records.h"

#include "engine/Log.h"
#include "engine/platform/FileWrite.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

// Deepest bracket nesting outside strings; stops counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        // Brackets inside strings are data: {"a":"[["} has depth 1. A backslash hides the next
        // character, so \" does not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets only lower the count; text such as ]] gives 0 and is left for
            // the parser to refuse.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
    // Checked before parsing, so no value tree is built for text that is too deep.
    if (NestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        error = fmt::format("nested deeper than {} levels", kMaxJsonDepth);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unreadable JSON";
    }
    return std::nullopt;
}

const nlohmann::json* Field(const nlohmann::json& record, std::string_view name) {
    if (!record.is_object()) return nullptr;
    const auto it = record.find(name);
    return it == record.end() ? nullptr : &*it;
}

namespace records_detail {

void LogMismatch(std::string_view field, const nlohmann::json& value, const char* expected) {
    std::string shown = WriteJson(value);
    // Keeps the log line short: 60 bytes stay whole, 61 become 57 plus three dots.
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    LogWarn("Records: field '{}' should be {} but is {} {}; using the default", field, expected,
            value.type_name(), shown);
}

}  // namespace records_detail

std::string WriteJson(const nlohmann::json& value, int indent) {
    try {
        // The replace handler matters: by default dump throws on invalid UTF-8.
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        LogError("Records: cannot write JSON: {}", e.what());
        return "null";
    }
}

bool WriteJsonFile(const std::string& path, const nlohmann::json& value, int indent) {
    std::string error;
    if (WriteFileAtomically(path, WriteJson(value, indent) + "\n", &error)) return true;
    LogWarn("Records: {}", error);
    return false;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    // The whole file is held as text, since the depth check needs a pass of its own before the
    // parse.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return ParseJson(text.str(), error);
}

}  // namespace eng
