#pragma once

// What the fuzz targets share: a quiet log, and an engine over a scratch assets folder, so that a
// configuration reader runs on the fuzzer's bytes through the same loader the game uses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {
class Engine;
}

namespace fuzz {

// Log lines go to memory only (the readers log what they refuse); call after each input so the
// capture does not grow without end.
void ForgetLog();

// Writes `data` as the file `path` (assets-relative, e.g. "config/app.json") of the scratch assets
// folder and returns the engine that reads from it. The folder starts with a copy of the shipped
// configuration, so readers that join two files find the other one.
eng::Engine& PutAsset(std::string_view path, const uint8_t* data, size_t size);

}  // namespace fuzz
