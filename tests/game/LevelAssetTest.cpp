/*
 * Parses level JSON with ParseLevelText and compares the result with the values written in
 * valid.json, or its error text with the reason expected for a bad document. A result holds either
 * a level or an error, so the tests ask ok() before they touch value() or error(). One test starts
 * from an already parsed JSON tree and passes it to ReadLevel, which gathers faults in a list.
 * Colour text is tested by itself in both directions. The expected names, keys and counts are tied
 * to valid.json, so the two change together.
 */
#include "core/LevelAsset.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace trove {
namespace {

// A file that cannot be opened gives an empty string, not an error. ParseLevelText then answers
// "not JSON", which is how a wrong TROVE_TEST_DATA shows itself in the tests below.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(TROVE_TEST_DATA) + "/levels/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LevelAsset, ReadsTheAuthoredFieldsAndDefaults) {
    const LevelParseResult r = ParseLevelText(ReadFixture("valid.json"));
    ASSERT_TRUE(r.ok()) << r.error();
    const LevelAsset& level = r.value();
    EXPECT_EQ(level.name, "Tiny");
    EXPECT_EQ(level.worldSize, glm::vec2(20, 24));
    EXPECT_EQ(level.background, (LevelColor{0x87, 0xce, 0xeb, 255}));
    EXPECT_EQ(level.LevelInfo.gameMode, "Regular");
    const AreaHolderAsset& h = level.AreaHolder;
    EXPECT_FALSE(h.isRelaxingLevel);
    EXPECT_FLOAT_EQ(h.minCamValue, 4);
    EXPECT_FLOAT_EQ(h.maxCamValue, 12);
    EXPECT_EQ(h.Plane, "Ambience");
    EXPECT_EQ(h.TutorailBG.name, "TutorailBG");
    EXPECT_EQ(h.tutorailmask.center, glm::vec2(-6, 0));
    // Running totals, not counts per area: area 0 holds 2 objects and area 1 holds 1, which gives
    // 2 and then 2 + 1 = 3.
    EXPECT_EQ(h.areaProps.AreaObjNum, (std::vector<int>{2, 3}));
    ASSERT_EQ(h.areaProps.areaColliders.size(), 2u);
    EXPECT_EQ(h.areaProps.areaColliders[0].reveal.kind, RevealKind::Cover);
    EXPECT_EQ(h.areaProps.areaColliders[1].reveal.kind, RevealKind::Clouds);
    EXPECT_EQ(h.areaProps.areaColliders[1].reveal.puffs.size(), 1u);

    // The three indices are area, parent group within the area, and object within the group, all
    // from zero.
    const HiddenObjectAsset& first = level.Object({0, 0, 0});
    EXPECT_EQ(first.tag, kHiddenObjectTag);
    EXPECT_FLOAT_EQ(first.scale, 1);
    EXPECT_TRUE(first.IsFindAble);
    const HiddenObjectAsset& second = level.Object({0, 0, 1});
    EXPECT_EQ(second.tag, kUntaggedTag);
    EXPECT_FLOAT_EQ(second.rotation, 15);
    EXPECT_FLOAT_EQ(second.TapRadius(), 0.4f);
    const HiddenObjectAsset& shell = level.Object({1, 0, 0});
    EXPECT_FALSE(shell.IsFindAble);
    EXPECT_EQ(shell.frames, (std::vector<std::string>{"🐚", "🦪"}));
    EXPECT_EQ(shell.sortingOrder, kHiddenObjectSortingOrder);
}

TEST(LevelAsset, AreaListsResolveToTheHierarchyAndKeysFollowIt) {
    const LevelParseResult r = ParseLevelText(ReadFixture("valid.json"));
    ASSERT_TRUE(r.ok()) << r.error();
    const LevelAsset& level = r.value();
    const auto& boxes = level.AreaHolder.areaProps.areaColliders;
    EXPECT_EQ(boxes[0].findables, (std::vector<ObjectRef>{{0, 0, 0}, {0, 0, 1}}));
    EXPECT_EQ(boxes[1].findables, (std::vector<ObjectRef>{{1, 0, 0}}));
    // Grandparent (the area group) + "_" + name + sibling index + "_IsTaken".
    EXPECT_EQ(level.TakenKey({0, 0, 1}), "Tiny Area 1_Key1_IsTaken");
    EXPECT_EQ(level.TakenKey({1, 0, 0}), "Tiny Area 2_Shell0_IsTaken");
    // The path includes the parent group "Keys", while the saved key above leaves it out. Two
    // groups of one area can therefore have distinct paths and still produce the same key.
    EXPECT_EQ(level.ObjectPath({0, 0, 1}), "Tiny Area 1/Keys/1");
    EXPECT_EQ(level.AllObjects().size(), 3u);
}

TEST(LevelAsset, BadDocumentsGiveAnErrorNotAnException) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "not JSON"},
        {"{\"format\": 1,", "not JSON"},
        {"\xff\xfe", "not JSON"},
        {"[]", "must be a JSON object"},
        {"null", "must be a JSON object"},
        {"{}", "missing field format"},
        {"{\"format\": 2}", "format: expected 1, found 2"},
        {"{\"format\": \"1\"}", "format: expected a whole number"},
        {"{\"format\": 1, \"name\": 5}", "name: expected a string"},
        {"{\"format\": 1, \"name\": \"x\", \"world\": {\"size\": [1]}}", "world.size: expected [x, y]"},
        {"{\"format\": 1, \"name\": \"x\", \"world\": {\"size\": [1, 2], \"background\": \"red\"}}",
         "world.background: expected a colour"},
        {"{\"format\": 1, \"name\": \"x\", \"world\": {\"size\": [1, 2]}, \"LevelInfo\": []}",
         "LevelInfo: expected an object"},
    };
    for (const auto& c : cases) {
        // Starts as an error with empty text, so a call that throws leaves a result that the
        // message check below rejects.
        LevelParseResult r = LevelParseError{""};
        EXPECT_NO_THROW(r = ParseLevelText(c.text)) << c.text;
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error().find(c.error), std::string::npos) << c.text << " gave: " << r.error();
    }
}

// A file cut short anywhere (a partial write, a bad download) is refused with a reason.
TEST(LevelAsset, EveryTruncationIsRefusedCleanly) {
    const std::string text = ReadFixture("valid.json");
    ASSERT_FALSE(text.empty());
    // The longest prefix tried is three bytes short of the file, because losing only trailing
    // whitespace would leave a complete document. Adding 2 on the left avoids the unsigned wrap
    // that size() - 2 would give for a one-byte file.
    for (size_t n = 0; n + 2 < text.size(); ++n) {
        LevelParseResult r = LevelParseError{""};
        ASSERT_NO_THROW(r = ParseLevelText(std::string_view(text).substr(0, n))) << n;
        EXPECT_FALSE(r.ok()) << "accepted the first " << n << " bytes";
        EXPECT_FALSE(r.error().empty()) << n;
    }
}

TEST(LevelAsset, MistypedFieldsDeepInsideAreNamedByPath) {
    nlohmann::json doc = nlohmann::json::parse(ReadFixture("valid.json"));
    doc["areas"][1]["parents"][0]["objects"][0]["scale"] = "big";
    doc["layers"][0]["items"][0]["type"] = "sprite";
    std::vector<std::string> faults;
    (void)ReadLevel(doc, faults);
    // Both faults arrive from one call, so reading goes on after the first. Their order is that of
    // the reader, layers before areas, although the edits above were made the other way round.
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "layers[0].items[0].type: unknown art type \"sprite\"");
    EXPECT_EQ(faults[1], "areas[1].parents[0].objects[0].scale: expected a number");
}

TEST(LevelAsset, ColoursRoundTrip) {
    const struct {
        const char* text;
        std::optional<LevelColor> color;
    } cases[] = {
        {"#000000", LevelColor{0, 0, 0, 255}},
        {"#1a2B3c", LevelColor{0x1a, 0x2b, 0x3c, 255}},
        {"#ffffff80", LevelColor{255, 255, 255, 128}},
        {"ffffff", std::nullopt},
        {"#fff", std::nullopt},
        {"#gg0000", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseLevelColor(c.text), c.color) << c.text;
    // Alpha 255 is left out and letters come out in lower case, so "#1a2B3c" does not return
    // letter for letter. Any other alpha adds two digits: 16 becomes "10".
    EXPECT_EQ(FormatLevelColor({0x1a, 0x2b, 0x3c, 255}), "#1a2b3c");
    EXPECT_EQ(FormatLevelColor({255, 0, 0, 16}), "#ff000010");
}

}  // namespace
}  // namespace trove
