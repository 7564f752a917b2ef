#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace svc {

// One value of the remote configuration: a switch, a whole number, a number or a text.
using RemoteScalar = std::variant<bool, int64_t, double, std::string>;
// Keys and their values, by key.
using RemoteValues = std::map<std::string, RemoteScalar, std::less<>>;

// A real document is a few kilobytes; a body past this is refused before it is read.
inline constexpr size_t kMaxRemoteDocumentBytes = 1 << 20;
// Keys longer than this, and documents with more keys than this, are not a configuration.
inline constexpr size_t kMaxRemoteKeyBytes = 256;
inline constexpr size_t kMaxRemoteKeys = 4096;
inline constexpr size_t kMaxRemoteWarnings = 16;

enum class RemoteDocumentStatus {
    Parsed,     // `values` holds the document's usable keys
    Malformed,  // not JSON, too large, too deep, or not an object of keys
};

struct RemoteDocumentParse {
    RemoteDocumentStatus status = RemoteDocumentStatus::Malformed;
    RemoteValues values;
    std::string error;  // why not Parsed
    // Parsed: keys left out (a value that is a list, an object or null; an empty or overlong key),
    // one line each, at most kMaxRemoteWarnings and then one line that counts the rest.
    std::vector<std::string> warnings;
};

// Reads a document of keys and values: a JSON object whose members are booleans, numbers or texts.
// Never throws, whatever the text: a fuzz target's entry point.
[[nodiscard]] RemoteDocumentParse ParseRemoteDocument(std::string_view text) noexcept;
// The document's text for `values` (what the cache keeps).
[[nodiscard]] std::string WriteRemoteDocument(const RemoteValues& values);

// Conversions of a value to what a getter asks for, as the service does them: a whole number from a
// whole number or a text that is one, a number from any number or a text that is one, a switch from
// a switch or from "true"/"false"/"1"/"0", a text from anything (numbers in their JSON form).
// Nullopt when the value does not read as the type.
[[nodiscard]] std::optional<int64_t> AsLong(const RemoteScalar& v);
[[nodiscard]] std::optional<double> AsDouble(const RemoteScalar& v);
[[nodiscard]] std::optional<bool> AsBool(const RemoteScalar& v);
[[nodiscard]] std::string AsString(const RemoteScalar& v);

}  // namespace svc
