#pragma once

#include <string>
#include <string_view>

namespace eng {

// Writes `bytes` to `path` whole or not at all: into a temporary file beside it, every write, the
// flush to disk and the close checked, then renamed over `path`. A full disk or a kill leaves the
// old file (or none) and no temporary one. False, with `error` ("cannot write PATH: why") when set,
// on any failure; nothing is logged here.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace eng
