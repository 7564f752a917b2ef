/*
 * Support for the ads configuration tests: it reads the JSON under TROVE_ASSETS, builds members
 * with chosen network numbers, watches the captured log and sets up a temporary assets folder for
 * eng::Resources. LogWindow keeps just a start position in the shared capture, so construct it
 * before the code whose lines are wanted.
 */
#pragma once

#include "engine/Log.h"
#include "engine/res/Resources.h"
#include "game/ads/KarvexLog.h"
#include "game/ads/Root.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ads_test {

// A file that cannot be opened gives an empty string, not an error.
inline std::string BuiltInText() {
    std::ifstream in(std::string(TROVE_ASSETS) + "/config/AdsConfig.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A member with the four records the traversal reads, on the given networks.
inline nlohmann::json Member(int inter = 0, int rv = 0, int banner = 0, int mrect = 0) {
    return {{"Inter", {{"Enabled", true}, {"Network", inter}}},
            {"RV", {{"Enabled", true}, {"Network", rv}}},
            {"SimpleBanner", {{"Network", banner}}},
            {"MedRect", {{"Network", mrect}}}};
}

// Log lines written through the game's logger since construction.
class LogWindow {
  public:
    LogWindow() : from_(eng::logging::Capture().Count()) {}
    [[nodiscard]] std::vector<std::string> Lines() const { return eng::logging::Capture().LinesSince(from_); }
    // Counts matching lines, not occurrences: a line that holds the needle twice adds 1.
    [[nodiscard]] int Count(const std::string& needle) const {
        int n = 0;
        for (const std::string& line : Lines()) n += line.find(needle) != std::string::npos;
        return n;
    }
    [[nodiscard]] bool Has(const std::string& needle) const { return Count(needle) > 0; }
    [[nodiscard]] std::string All() const {
        std::string s;
        for (const std::string& line : Lines()) s += line + "\n";
        return s;
    }

  private:
    size_t from_;
};

// An assets folder of its own whose config/AdsConfig.json holds `text` (no file for nullopt).
class AssetsDir {
  public:
    // The process id and the counter keep folders apart, both between processes and within one.
    // The temporary stream closes at the end of its statement, so the text is on disk before
    // Resources is built.
    explicit AssetsDir(const std::optional<std::string>& text) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("trove-adsconfig-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir_ / "config");
        if (text) std::ofstream(dir_ / "config" / "AdsConfig.json", std::ios::binary) << *text;
        resources_ = std::make_unique<eng::Resources>(dir_.string());
    }
    // Resources goes before its folder, and the error_code overload keeps a failed removal from
    // throwing out of the destructor.
    ~AssetsDir() {
        resources_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    eng::Resources& resources() { return *resources_; }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<eng::Resources> resources_;
};

}  // namespace ads_test
