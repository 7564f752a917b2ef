// The shipped levels: every file passes the check, the catalogue's promises hold, and the
// generator still makes exactly these files.

#include "core/LevelAsset.h"
#include "core/LevelCheck.h"

#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace trove {
namespace {

namespace fs = std::filesystem;

const fs::path kLevels = fs::path(TROVE_ASSETS) / "levels";

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, fs::path> LevelFiles(const fs::path& dir) {
    std::map<std::string, fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") files[e.path().stem().string()] = e.path();
    return files;
}

TEST(LevelContent, EveryShippedLevelPassesTheCheck) {
    const auto files = LevelFiles(kLevels);
    ASSERT_FALSE(files.empty());
    for (const auto& [stem, path] : files) {
        const std::vector<std::string> faults = CheckLevelFile(path);
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        EXPECT_TRUE(faults.empty()) << all;
    }
}

TEST(LevelContent, RegularLevelsAndTheirVariantsKeepTheCataloguePromises) {
    const auto files = LevelFiles(kLevels);
    const char* order[] = {"CityBeach", "Island", "MiceWorld", "CutiePie", "CityPark", "Room"};
    std::set<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        expected.insert(order[i]);
        if (i < 4) expected.insert(std::string(order[i]) + "_oldFirstLevel");
    }
    std::set<std::string> found;
    for (const auto& entry : files)
        // The other series ship beside the regular levels under their own prefixes.
        if (entry.first.rfind("Word_", 0) != 0 && entry.first.rfind("Hard_", 0) != 0 &&
            entry.first.rfind("Timed_", 0) != 0)
            found.insert(entry.first);
    EXPECT_EQ(found, expected);

    std::map<std::string, std::string> variantText;
    for (const std::string& stem : expected) {
        const LevelParseResult r = ParseLevelText(Read(files.at(stem)));
        ASSERT_TRUE(r.ok()) << stem << ": " << r.error();
        const LevelAsset& level = r.value();
        const std::string base = stem.substr(0, stem.find('_'));
        EXPECT_EQ(level.LevelInfo.LevelName, base) << stem;
        EXPECT_EQ(level.LevelInfo.gameMode, "Regular") << stem;
        EXPECT_GE(level.AreaCount(), 3u) << stem;
        EXPECT_LE(level.AreaCount(), 5u) << stem;
        const int total = level.AreaHolder.areaProps.AreaObjNum.back();
        EXPECT_GE(total, 40) << stem;
        EXPECT_LE(total, 120) << stem;
        // Either path list may serve the first level, and the chest tutorial starts at the 55th find.
        if (base == "CityBeach") {
            EXPECT_GE(total, 70) << stem;
        }
        // Keys of one file never collide with another's: group names start with the file's name.
        for (const AreaGroupAsset& g : level.areas) EXPECT_EQ(g.name.rfind(stem + " Area ", 0), 0u) << g.name;
        // The camera keeps to the portrait view's useful range.
        EXPECT_GE(level.AreaHolder.minCamValue, 3.f);
        EXPECT_LE(level.AreaHolder.maxCamValue, 12.f);
        variantText[stem] = Read(files.at(stem));
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(variantText[order[i]], variantText[std::string(order[i]) + "_oldFirstLevel"]) << order[i];
}

TEST(LevelContent, EverySeriesShipsEnoughLevelsOfItsMode) {
    struct Series {
        const char* prefix;
        const char* mode;
        int atLeast;
    };
    const Series series[] = {{"Word_", "Regular", 6}, {"Hard_", "Ch_Hard", 5}, {"Timed_", "CH_Special", 5}};
    const auto files = LevelFiles(kLevels);
    for (const Series& s : series) {
        int count = 0;
        for (const auto& [stem, path] : files) {
            if (stem.rfind(s.prefix, 0) != 0) continue;
            const LevelParseResult r = ParseLevelText(Read(path));
            ASSERT_TRUE(r.ok()) << stem << ": " << r.error();
            EXPECT_EQ(r.value().LevelInfo.gameMode, s.mode) << stem;
            EXPECT_FALSE(r.value().LevelInfo.LevelName.empty()) << stem;
            ++count;
        }
        EXPECT_GE(count, s.atLeast) << s.prefix;
    }
}

// Special levels show no list: the info panel's description (from the challenge list) is the one
// the level file carries, and it gives the number of objects there are to find.
TEST(LevelContent, EverySpecialLevelsPanelSaysWhatItHidesAndHowMany) {
    const nlohmann::json config =
        nlohmann::json::parse(Read(fs::path(TROVE_ASSETS) / "config" / "challenges.json"));
    const nlohmann::json& levels = config.at("special").at("levels");
    ASSERT_FALSE(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string stem = "Timed_" + std::to_string(i + 1);
        const LevelParseResult r = ParseLevelText(Read(kLevels / (stem + ".json")));
        ASSERT_TRUE(r.ok()) << stem << ": " << r.error();
        const LevelAsset& level = r.value();
        const std::string description = levels[i].at("description").get<std::string>();
        EXPECT_EQ(description, level.LevelInfo.LevelDescription) << stem;
        const std::string total = std::to_string(level.AreaHolder.areaProps.AreaObjNum.back());
        EXPECT_NE((" " + description + " ").find(" " + total + " "), std::string::npos)
            << stem << ": \"" << description << "\" does not say there are " << total;
        EXPECT_EQ(levels[i].at("title").get<std::string>(), level.LevelInfo.LevelName) << stem;
    }
}

// A cover (a sand drift, a tuft of grass, a wave, a jar in front) is drawn to hide part of its
// object: a cover far bigger than the object reads as a dune with something buried in it. Light
// and shade (soft or faint) are not covers.
TEST(LevelContent, NothingDrawnOverAnObjectIsMuchBiggerThanTheObject) {
    constexpr float kInk = 0.45f;      // the part of a glyph's box its picture fills, per unit of scale
    constexpr float kLargest = 1.75f;  // a cover's longer side, per unit of its largest object's scale
    for (const auto& [stem, path] : LevelFiles(kLevels)) {
        const LevelParseResult parsed = ParseLevelText(Read(path));
        ASSERT_TRUE(parsed) << stem;
        const LevelAsset& level = parsed.value();
        std::vector<const HiddenObjectAsset*> objects;
        for (const AreaGroupAsset& a : level.areas)
            for (const ParentGroupAsset& p : a.parents)
                for (const HiddenObjectAsset& o : p.objects) objects.push_back(&o);
        for (const ArtLayerAsset& layer : level.layers) {
            if (layer.sortingOrder <= kHiddenObjectSortingOrder) continue;
            for (const ArtItemAsset& it : layer.items) {
                if (it.soft > 0.f || (it.kind != ArtKind::Glyph && it.fill.a < 0x66)) continue;
                glm::vec2 lo = it.center - glm::abs(it.size) * 0.5f,
                          hi = it.center + glm::abs(it.size) * 0.5f;
                if (it.kind == ArtKind::Glyph) {
                    lo = it.center - glm::vec2{it.scale * 0.5f};
                    hi = it.center + glm::vec2{it.scale * 0.5f};
                } else if (it.kind == ArtKind::Polygon || it.kind == ArtKind::Path) {
                    lo = glm::vec2{1e9f};
                    hi = glm::vec2{-1e9f};
                    for (glm::vec2 q : it.points) lo = glm::min(lo, q), hi = glm::max(hi, q);
                }
                float largest = 0.f;
                for (const HiddenObjectAsset* o : objects) {
                    const float r = kInk * o->scale;
                    if (o->position.x + r > lo.x && o->position.x - r < hi.x && o->position.y + r > lo.y &&
                        o->position.y - r < hi.y)
                        largest = std::max(largest, o->scale);
                }
                if (largest <= 0.f) continue;
                const glm::vec2 size = hi - lo;
                EXPECT_LE(std::max(size.x, size.y), kLargest * largest)
                    << stem << ": a cover of " << size.x << " x " << size.y << " at (" << (lo.x + hi.x) / 2
                    << ", " << (lo.y + hi.y) / 2 << ") over an object of scale " << largest;
            }
        }
    }
}

TEST(LevelContent, TheGeneratorReproducesTheShippedFilesByteForByte) {
    const fs::path out = fs::temp_directory_path() / ("trove-levelgen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string cmd = std::string("'") + TROVE_LEVELGEN + "' '" + out.string() + "' --set all";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto made = LevelFiles(out), shipped = LevelFiles(kLevels);
    std::set<std::string> madeNames, shippedNames;
    for (const auto& e : made) madeNames.insert(e.first);
    for (const auto& e : shipped) shippedNames.insert(e.first);
    EXPECT_EQ(madeNames, shippedNames);
    for (const auto& [stem, path] : made) {
        if (!shipped.count(stem)) continue;
        EXPECT_TRUE(Read(path) == Read(shipped.at(stem))) << stem << " differs from the generator's output";
    }
    fs::remove_all(out);
}

}  // namespace
}  // namespace trove
