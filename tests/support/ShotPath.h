#pragma once

#include <filesystem>
#include <string>

namespace trove_test {

// Screenshots a test writes for a person to look at go under the build folder, so two builds
// testing at once never overwrite each other's pictures.
inline std::string ShotPath(const std::string& file) {
    const std::filesystem::path dir{TROVE_SHOT_DIR};
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / file).string();
}

}  // namespace trove_test
