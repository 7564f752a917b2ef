#pragma once

// Judges a level file before anybody plays it: the structure the loader needs and the promises
// the level run, the icon list and the saved keys rely on. One human-readable line per fault.

#include "core/LevelAsset.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trove {

// Icons the in-level list can show at once. The list is built from a fixed pool, so a level may
// not use more distinct hidden-object names than this.
inline constexpr size_t kHiddenObjectIconPoolSize = 40;

struct CheckOptions {
    size_t iconPoolSize = kHiddenObjectIconPoolSize;
    // When set, every sprite must also pass this (for example: the emoji font has a glyph for it).
    std::function<bool(std::string_view)> spriteAvailable;
};

// Emoji the interface shows around a level (the coin counter, the compass and magnifier, the chest,
// timers, stars, locks, the gem shop): a hidden object drawn as one would pass for a button or a
// reward, so none may be one.
[[nodiscard]] bool LooksLikeInterface(std::string_view sprite);

// Non-empty, valid UTF-8, and the first codepoint lies in one of the emoji blocks.
[[nodiscard]] bool IsEmojiSprite(std::string_view utf8);

// Faults of a parsed document; empty when the level is fit to ship.
[[nodiscard]] std::vector<std::string> CheckLevel(const nlohmann::json& doc,
                                                  const CheckOptions& options = {});
// The content checks alone, for a model that already parsed without faults.
[[nodiscard]] std::vector<std::string> CheckLevelAsset(const LevelAsset& level,
                                                       const CheckOptions& options = {});
// From file text: text that is not JSON gives the single fault "not JSON: ...".
[[nodiscard]] std::vector<std::string> CheckLevelText(std::string_view text,
                                                      const CheckOptions& options = {});
// From a file; every line starts with the path and ": ". A file that cannot be read is one fault.
[[nodiscard]] std::vector<std::string> CheckLevelFile(const std::filesystem::path& file,
                                                      const CheckOptions& options = {});

}  // namespace trove
