/*
 * Runs the level checker over fixture files, a temporary oversized file and edited copies of
 * valid.json, and compares the fault lines it returns. An empty list means the level passes.
 * CheckLevelFile takes a path and starts its lines with it, while CheckLevelText takes the
 * document itself, which lets a test change one value in memory without another fixture. The limit
 * test also asks ParseLevelText about the rejected documents, so that checker and loader agree on
 * what is refused. The last two tests also call the sprite predicates directly.
 */
#include "core/LevelCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace trove {
namespace {

std::string Fixture(const std::string& name) {
    return std::string(TROVE_TEST_DATA) + "/levels/" + name;
}

// No faults give "", so comparing with "" tests for a pass and prints the unexpected lines when it
// fails. Even a blank fault would show, as it still adds a newline.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(LevelCheck, TheSmallValidLevelPasses) {
    EXPECT_EQ(Join(CheckLevelFile(Fixture("valid.json"))), "");
}

// Each fixture breaks one rule; every line names the file, and the expected line is among them.
TEST(LevelCheck, EachBrokenFixtureFailsWithItsLine) {
    const struct {
        const char* file;
        const char* line;
        // The exact number of lines expected. It catches a fixture that breaks a second rule by
        // accident, or a checker that reports one mistake twice, which a search for the line alone
        // would miss.
        size_t faults;
    } cases[] = {
        {"missing.json", "cannot read the file", 1},
        {"not_json.json", "not JSON: ", 1},
        {"missing_field.json", "missing field AreaHolder.areaProps.AreaObjNum", 1},
        {"bad_reference.json", "\"Tiny Area 2/Shells/7\" names no hidden object", 1},
        {"area_lists.json", "AreaHolder.areaProps.AreaPos has 1 entry for 2 areas", 1},
        {"threshold_decrease.json", "AreaObjNum decreases at entry 1: 1 after 2", 1},
        {"threshold_total.json", "AreaObjNum ends at 2 but the areas hold 3 hidden objects", 1},
        {"outside_box.json",
         "hidden object \"Key\" (Tiny Area 1/Keys/1) at (-3.00, 11.80) lies outside area 0's box", 1},
        {"too_many_names.json", "the level has 41 distinct hidden-object names; the icon list holds 40", 1},
        {"bad_sprite.json", "hidden object \"Shell\" (Tiny Area 2/Shells/0): sprite \"S\" is not an emoji",
         1},
        {"shared_key.json",
         "hidden objects Tiny Area 1/Keys/0 and Tiny Area 1/More Keys/0 share the saved key \"Tiny Area "
         "1_Key0_IsTaken\"",
         1},
        {"overlap.json",
         "hidden object \"Key\" (Tiny Area 1/Keys/0) and hidden object \"Key\" (Tiny Area 1/Keys/1) overlap",
         1},
        {"no_tutorial_object.json", "no hidden object of area 0 is tagged \"HidddenObject\"", 1},
        // Numbers the loader could not use: past the float range, past the pixel range, wrapping.
        {"huge_rotation.json", "areas[0].parents[0].objects[1].rotation: expected a number from -360 to 360",
         1},
        {"huge_path.json", "layers[0].items[1].points[1]: expected [x, y] with each from -1000 to 1000", 1},
        {"huge_sorting_order.json", "layers[0].sortingOrder: expected a whole number", 1},
        {"huge_world.json", "world.size: expected [x, y] with each from 1 to 128", 1},
    };
    for (const auto& c : cases) {
        const std::string path = Fixture(c.file);
        const std::vector<std::string> faults = CheckLevelFile(path);
        EXPECT_EQ(faults.size(), c.faults) << c.file << ":\n" << Join(faults);
        bool found = false;
        for (const std::string& f : faults) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: a path further along the line does not count.
            EXPECT_EQ(f.rfind(path + ": ", 0), 0u) << f;
            found = found || f.find(c.line) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.file << " lacks \"" << c.line << "\" in:\n" << Join(faults);
    }
}

// Only plain files of a level's size are read: a device would be read for ever.
TEST(LevelCheck, WhatIsNotALevelFileIsRefusedUnread) {
    const std::filesystem::path big = std::filesystem::temp_directory_path() / "trove-check-level-big.json";
    {
        // The inner block closes the stream before the checker looks at the file, so buffered
        // bytes are written out and the size on disk is final.
        std::ofstream out(big, std::ios::binary | std::ios::trunc);
        // One byte over the limit: 4194304 + 1 = 4194305 spaces, the smallest size the message
        // "larger than" covers.
        out << std::string(kLevelFileMaxBytes + 1, ' ');
    }
    const struct {
        std::string path;
        const char* line;
    } cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},
        {std::string(TROVE_TEST_DATA) + "/levels", "/levels: not a regular file"},
        {big.string(), "trove-check-level-big.json: larger than 4194304 bytes, more than a level can be"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> faults = CheckLevelFile(c.path);
        // A single line shows that the refusal ends the check. Had the file of spaces been parsed
        // as well, a JSON fault could have joined the size fault.
        ASSERT_EQ(faults.size(), 1u) << c.path << ":\n" << Join(faults);
        EXPECT_NE(faults[0].find(c.line), std::string::npos) << faults[0];
    }
    std::filesystem::remove(big);
}

// Numbers at the very limits are still a level; one step past them is not.
TEST(LevelCheck, NumbersAtTheirLimitsPassAndPastThemFail) {
    // Read once and left unchanged; every case below edits its own copy, so one replacement cannot
    // leak into the next.
    const std::string text = [] {
        std::ifstream in(Fixture("valid.json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // 1e39 and 3.5e38 fit a double but not a float, so they have to be caught before they are
    // narrowed. The sorting order is held to 32 bits: 2147483648 is one past the largest value and
    // fails, while -2147483648 is the smallest and passes. Some replacements repeat the original
    // text and add to it, which is how a duration or an extra ellipse gets in.
    const struct {
        const char* from;
        const char* to;
        const char* fault;  // empty: the level passes
    } cases[] = {
        {"\"rotation\": 15", "\"rotation\": -360", ""},
        {"\"rotation\": 15", "\"rotation\": 360.5", "rotation: expected a number from -360 to 360"},
        {"\"size\": [20, 24]", "\"size\": [20, 128]", ""},
        {"\"size\": [20, 24]", "\"size\": [0.5, 24]", "world.size: expected [x, y] with each from 1 to 128"},
        {"\"drift\": [14, 0]", "\"drift\": [1000, -1000]", ""},
        {"\"drift\": [14, 0]", "\"drift\": [1e39, 0]", "drift: expected [x, y] with each from -1000 to 1000"},
        {"\"puffs\": [[5, 0, 2]]", "\"puffs\": [[5, 0, 1e300]]",
         "puffs[0]: expected [x, y, radius] with each from -1000 to 1000"},
        {"\"drift\": [14, 0]", "\"drift\": [14, 0], \"duration\": 61",
         "duration: expected a number from 0 to 60"},
        {"\"maxCamValue\": 12", "\"maxCamValue\": 3.5e38",
         "maxCamValue: expected a number from -1000 to 1000"},
        {"\"sortingOrder\": 50", "\"sortingOrder\": 2147483648", "sortingOrder: expected a whole number"},
        {"\"sortingOrder\": 50", "\"sortingOrder\": -2147483648", ""},
        {"\"items\": [",
         "\"items\": [{\"type\": \"ellipse\", \"center\": [0, 0], \"size\": [4, 3], \"soft\": 1, \"fill\": "
         "\"#10203040\"}, ",
         ""},
        {"\"items\": [",
         "\"items\": [{\"type\": \"ellipse\", \"center\": [0, 0], \"size\": [4, 3], \"soft\": 1.5, \"fill\": "
         "\"#10203040\"}, ",
         "soft: expected a number from 0 to 1"},
    };
    for (const auto& c : cases) {
        std::string doc = text;
        // The match is exact, spaces included, and takes the first occurrence. Reformatting
        // valid.json therefore stops the test at the next line instead of letting an unedited
        // document through.
        const size_t at = doc.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        doc.replace(at, std::string_view(c.from).size(), c.to);
        const std::vector<std::string> faults = CheckLevelText(doc);
        if (*c.fault == '\0') {
            EXPECT_EQ(Join(faults), "") << c.to;
            continue;
        }
        // One changed value must give one fault, so a number out of range may not set off further
        // complaints elsewhere in the level.
        ASSERT_EQ(faults.size(), 1u) << c.to << ":\n" << Join(faults);
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        // Asked for rejected documents only; the passing cases have already moved on with
        // continue.
        EXPECT_FALSE(ParseLevelText(doc).ok()) << "the loader took " << c.to;
    }
}

TEST(LevelCheck, TheIconPoolAndTheSpriteTestAreOptions) {
    CheckOptions options;
    // The fixture's three objects share two names, so a pool of 1 is one too small. With default
    // options the limit is 40, as the fixture with 41 names shows.
    options.iconPoolSize = 1;
    // Turns down one sprite, which the level uses as the second frame of its shell. The fault
    // therefore names a frame, showing that the predicate is asked about animation frames too.
    options.spriteAvailable = [](std::string_view s) { return s != "🦪"; };
    const std::vector<std::string> faults = CheckLevelFile(Fixture("valid.json"), options);
    // The order matters to the lines below: the icon count is reported before the sprite.
    ASSERT_EQ(faults.size(), 2u) << Join(faults);
    EXPECT_NE(faults[0].find("2 distinct hidden-object names; the icon list holds 1"), std::string::npos);
    EXPECT_NE(faults[1].find("frame: sprite \"🦪\" is not available"), std::string::npos);
}

TEST(LevelCheck, NoHiddenObjectPassesForAControlOrRewardOfTheInterface) {
    const std::string text = [] {
        std::ifstream in(Fixture("valid.json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const struct {
        const char* sprite;
        bool refused;
    } cases[] = {{"🪙", true}, {"🧭", true}, {"🎁", true},  {"⏱️", true}, {"🕐", true},
                 {"⭐", true},    {"🔒", true},    {"🐚", false}, {"🏺", false}};
    for (const auto& c : cases) {
        std::string doc = text;
        // The position is part of the search text so that the edit lands on the shell object's own
        // sprite, not on another use of the same emoji such as its frame list.
        const std::string from = "\"sprite\": \"🐚\", \"position\": [5, -3]";
        const size_t at = doc.find(from);
        ASSERT_NE(at, std::string::npos);
        doc.replace(at, from.size(), std::string("\"sprite\": \"") + c.sprite + "\", \"position\": [5, -3]");
        const std::string faults = Join(CheckLevelText(doc));
        // Looks for this one phrase and ignores other faults. Comparing with the flag tests both
        // directions: a listed control must be refused, and the shell and the vase must not be.
        EXPECT_EQ(faults.find("looks like a control or reward") != std::string::npos, c.refused)
            << c.sprite << ": " << faults;
        // The predicate on its own has to give the same answer as the full check.
        EXPECT_EQ(LooksLikeInterface(c.sprite), c.refused) << c.sprite;
    }
}

// The escaped byte strings are not well-formed UTF-8 and must give false. The last case puts a
// stray byte after a good emoji, so the whole text has to qualify, not just its first character.
// Being an emoji is separate from being allowed as a hidden object: the clock face passes here but
// is refused in the test above.
TEST(LevelCheck, EmojiSprites) {
    const struct {
        const char* text;
        bool emoji;
    } cases[] = {
        {"🔑", true},
        {"⌛", true},
        {"🕐", true},
        {"☕", true},
        {"🏖️", true},
        {"", false},
        {"K", false},
        {"#️⃣", false},
        {"\xF0\x9F", false},
        {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"é", false},
        {"🔑\xFF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsEmojiSprite(c.text), c.emoji) << c.text;
}

}  // namespace
}  // namespace trove
