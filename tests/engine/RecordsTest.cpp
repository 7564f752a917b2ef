/*
 * Tests reading typed fields from a JSON record, parsing text that may be malformed, and saving a
 * record to disk and loading it back. Log output is checked by position: a test notes how many
 * lines are captured, performs its reads, then searches the lines added since. Case tables pair an
 * input with its required outcome, and a failed check names the case it came from.
 */
#include "engine/Log.h"
#include "engine/json/Records.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using eng::Get;
using eng::ParseJson;
using nlohmann::json;

namespace {

size_t LinesContaining(size_t mark, const std::string& needle) {
    size_t n = 0;
    for (const auto& line : eng::logging::Capture().LinesSince(mark))
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

// Several values sit on conversion edges: 3000000000 passes the 32-bit int limit of 2147483647 but
// fits int64_t, and 3.0 has no fraction to lose while 2.5 has.
const json kRecord = json::parse(R"({
    "name": "Harbour", "level": 12, "big": 3000000000, "negative": -4, "whole": 3.0, "half": 2.5,
    "speed": 1.5, "enabled": true, "tags": ["sea", "night"], "counts": [1, 2, "three"],
    "nested": {"x": 1}, "nothing": null
})");

}  // namespace

TEST(Records, ReadsFieldsAndFallsBackToDefaults) {
    EXPECT_EQ(Get(kRecord, "name", "?"), "Harbour");
    EXPECT_EQ(Get(kRecord, "level", 0), 12);
    EXPECT_EQ(Get<int64_t>(kRecord, "big", 0), 3000000000);
    EXPECT_EQ(Get(kRecord, "whole", 0), 3);
    EXPECT_FLOAT_EQ(Get(kRecord, "speed", 0.f), 1.5f);
    EXPECT_FLOAT_EQ(Get(kRecord, "level", 0.f), 12.f);
    EXPECT_TRUE(Get(kRecord, "enabled", false));
    EXPECT_EQ(Get(kRecord, "tags", std::vector<std::string>{}), (std::vector<std::string>{"sea", "night"}));
    // The fallback here is a null json, on which value() throws, so a failed read could not pass
    // as 1.
    EXPECT_EQ(Get(kRecord, "nested", json()).value("x", 0), 1);

    // Missing and null fields and non-object records give the default without a word.
    eng::logging::Setup("", false);
    const size_t mark = eng::logging::Capture().Count();
    EXPECT_EQ(Get(kRecord, "missing", 7), 7);
    EXPECT_EQ(Get(kRecord, "nothing", std::string("x")), "x");
    EXPECT_EQ(Get(json::array({1, 2}), "level", 7), 7);
    EXPECT_EQ(Get(json(), "level", 7), 7);
    EXPECT_EQ(LinesContaining(mark, "Records:"), 0u);
}

TEST(Records, TypeMismatchGivesTheDefaultAndOneLogLine) {
    eng::logging::Setup("", false);
    struct Case {
        const char* field;
        std::function<bool()> readsDefault;
    };
    // The defaults differ from what a loose conversion would yield: 2.5 cut to an int is 2, not
    // -1; -4 wrapped to uint32_t is 4294967292, not 9; true as an int is 1, not 0.
    const Case cases[] = {
        {"name", [] { return Get(kRecord, "name", 5) == 5; }},
        {"level", [] { return Get(kRecord, "level", std::string("d")) == "d"; }},
        {"big", [] { return Get(kRecord, "big", -1) == -1; }},  // too big for an int
        {"negative", [] { return Get<uint32_t>(kRecord, "negative", 9u) == 9u; }},
        {"half", [] { return Get(kRecord, "half", -1) == -1; }},
        {"enabled", [] { return Get(kRecord, "enabled", 0) == 0; }},
        {"level", [] { return Get(kRecord, "level", false) == false; }},
        {"counts", [] { return Get(kRecord, "counts", std::vector<int>{42}) == std::vector<int>{42}; }},
        {"nested", [] { return Get(kRecord, "nested", 1.f) == 1.f; }},
    };
    for (const Case& c : cases) {
        // A fresh mark per case keeps the second "level" row from also counting the line logged by
        // the first.
        const size_t mark = eng::logging::Capture().Count();
        EXPECT_TRUE(c.readsDefault()) << c.field;
        EXPECT_EQ(LinesContaining(mark, std::string("field '") + c.field + "'"), 1u) << c.field;
    }
}

TEST(Records, ParseJsonNeverThrowsAndSaysWhy) {
    struct Case {
        // A std::string carries its length, so the row with a NUL inside keeps its 7 bytes instead
        // of ending at the NUL.
        std::string text;
        bool ok;
    };
    // The last two rows pin the depth limit: kMaxJsonDepth nested arrays parse, one more is an
    // error even though the brackets balance.
    const Case cases[] = {
        {R"({"a": [1, 2, {"b": null}]})", true},
        {"\xEF\xBB\xBF{\"bom\": true}", true},
        {"  42  ", true},
        {"", false},
        {"{", false},
        {R"({"a": 1,})", false},
        {R"({"a": 1} trailing)", false},
        {"{'single': 1}", false},
        {"\"\xFF\xFE\"", false},
        {std::string("{\"a\":\0}", 7), false},
        {std::string(100000, '['), false},
        {std::string(eng::kMaxJsonDepth, '[') + std::string(eng::kMaxJsonDepth, ']'), true},
        {std::string(eng::kMaxJsonDepth + 1, '[') + std::string(eng::kMaxJsonDepth + 1, ']'), false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = ParseJson(c.text, error);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text.substr(0, 40);
        // An accepted text must leave error empty and a rejected one must fill it.
        EXPECT_EQ(error.empty(), c.ok) << c.text.substr(0, 40) << ": " << error;
    }
}

TEST(Records, WritesFilesWholeAndReadsThemBack) {
    const auto dir = std::filesystem::temp_directory_path() / ("trove-records-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "state.json").string();

    // A lone 0xFF byte is not UTF-8. The write has to replace it, because json's default dump()
    // throws on such a byte.
    json record = {{"level", 3}, {"name", "Attic"}, {"bad", std::string("\xFF")}};
    ASSERT_TRUE(eng::WriteJsonFile(path, record));
    std::string error;
    auto back = eng::ReadJsonFile(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(Get(*back, "level", 0), 3);
    EXPECT_EQ(Get(*back, "name", ""), "Attic");
    EXPECT_EQ(Get(*back, "bad", ""), "\xEF\xBF\xBD");  // invalid UTF-8 written as U+FFFD
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A write that cannot happen leaves the old file alone.
    EXPECT_FALSE(eng::WriteJsonFile((dir / "no" / "such" / "dir.json").string(), record));
    EXPECT_TRUE(eng::ReadJsonFile(path, error));

    EXPECT_FALSE(eng::ReadJsonFile((dir / "missing.json").string(), error));
    EXPECT_FALSE(error.empty());
    // The temporary stream closes at the end of this statement, so the cut-off text is on disk
    // before it is read.
    std::ofstream(dir / "broken.json") << "{\"level\": ";
    EXPECT_FALSE(eng::ReadJsonFile((dir / "broken.json").string(), error));

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
