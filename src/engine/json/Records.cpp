#include "engine/json/Records.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

// Deepest bracket nesting outside strings; stops counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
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
            --depth;
        }
    }
    return deepest;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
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
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    LogWarn("Records: field '{}' should be {} but is {} {}; using the default", field, expected,
            value.type_name(), shown);
}

}  // namespace records_detail

std::string WriteJson(const nlohmann::json& value, int indent) {
    try {
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        LogError("Records: cannot write JSON: {}", e.what());
        return "null";
    }
}

bool WriteJsonFile(const std::string& path, const nlohmann::json& value, int indent) {
    const std::string text = WriteJson(value, indent) + "\n";
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogWarn("Records: cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        LogWarn("Records: cannot write {}: {}", path, std::strerror(written ? errno : writeErrno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return ParseJson(text.str(), error);
}

}  // namespace eng
