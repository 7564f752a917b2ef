/*
 * Checks how a remote configuration document is parsed, written and converted. ParseRemoteDocument
 * either yields typed values, with warnings for the keys it left out, or reports Malformed with a
 * reason and no values at all. WriteRemoteDocument is tested by parsing its output again. The last
 * test covers AsLong, AsDouble, AsBool and AsString, which turn a stored value into the type a
 * caller asks for, or refuse.
 */
#include "services/RemoteDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using svc::ParseRemoteDocument;
using svc::RemoteDocumentStatus;
using svc::RemoteScalar;

TEST(RemoteDocument, ReadsKeysOfEachTypeAndLeavesOutTheRestWithAWarning) {
    const auto parsed = ParseRemoteDocument(
        R"({"LevelOrder":"Room,CityBeach","ItemCount":6,"TestingAppVersion":1.5,"IsTesting":true,)"
        R"("Nested":{"a":1},"List":[1,2],"Nothing":null,"":3})");
    ASSERT_EQ(parsed.status, RemoteDocumentStatus::Parsed) << parsed.error;
    // Eight keys go in. The four plain values are kept, and the other four cost one warning each
    // without failing the document.
    EXPECT_EQ(parsed.values.size(), 4u);
    EXPECT_EQ(parsed.values.at("LevelOrder"), RemoteScalar{std::string("Room,CityBeach")});
    EXPECT_EQ(parsed.values.at("ItemCount"), RemoteScalar{int64_t{6}});
    EXPECT_EQ(parsed.values.at("TestingAppVersion"), RemoteScalar{1.5});
    EXPECT_EQ(parsed.values.at("IsTesting"), RemoteScalar{true});
    EXPECT_EQ(parsed.warnings.size(), 4u);
}

TEST(RemoteDocument, RefusesWhatIsNoDocumentOfKeys) {
    // Well-formed JSON, so the refusal has to come from its size.
    const std::string big = R"({"k":")" + std::string(10 * 1024 * 1024, 'x') + R"("})";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "<html>500 Internal Server Error</html>"},
        {"empty", ""},
        {"arrives half", R"({"LevelOrder":"Room,City)"},
        {"a list", "[1,2,3]"},
        {"a text", R"("LevelOrder")"},
        {"ten megabytes", big},
        {"nested past any record", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseRemoteDocument(c.text);
        EXPECT_EQ(parsed.status, RemoteDocumentStatus::Malformed) << c.what;
        EXPECT_FALSE(parsed.error.empty()) << c.what;
        // No half-read values may remain, even where the text breaks off after a key.
        EXPECT_TRUE(parsed.values.empty()) << c.what;
    }
}

TEST(RemoteDocument, CountsWarningsPastTheLimitInOneLine) {
    std::string text = "{";
    // Builds forty keys, k0 to k39, each holding a list, which is a type that gets left out.
    for (int i = 0; i < 40; ++i) text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":[]";
    text += "}";
    const auto parsed = ParseRemoteDocument(text);
    ASSERT_EQ(parsed.status, RemoteDocumentStatus::Parsed);
    // The limit's own lines plus one closing line. With forty keys left out and 24 counted in the
    // closing line, 16 were named one by one.
    ASSERT_EQ(parsed.warnings.size(), svc::kMaxRemoteWarnings + 1);
    EXPECT_EQ(parsed.warnings.back(), "24 more keys left out");
}

TEST(RemoteDocument, WrittenDocumentReadsBackTheSame) {
    // One value of each type, with a negative number and a quote inside the text that the writer
    // has to escape.
    svc::RemoteValues values{{"a", true}, {"b", int64_t{-3}}, {"c", 0.25}, {"d", std::string("x\"y")}};
    const auto parsed = ParseRemoteDocument(svc::WriteRemoteDocument(values));
    ASSERT_EQ(parsed.status, RemoteDocumentStatus::Parsed);
    EXPECT_EQ(parsed.values, values);
}

TEST(RemoteDocument, ConversionsTakeWhatReadsAsTheTypeAndNothingElse) {
    using std::nullopt;
    // A nullopt means the conversion refuses. 3.0 becomes the integer 3 because nothing is lost,
    // while 1.23 has a fraction and 1e300 does not fit in int64_t. As a bool, 1 is accepted and 15
    // is not. Text has to read as the type to its end: "42" gives 42, "12abc" gives nothing.
    const struct {
        RemoteScalar v;
        std::optional<int64_t> asLong;
        std::optional<double> asDouble;
        std::optional<bool> asBool;
        std::string asString;
    } cases[] = {
        {int64_t{15}, 15, 15.0, nullopt, "15"},
        {int64_t{1}, 1, 1.0, true, "1"},
        {3.0, 3, 3.0, nullopt, "3.0"},
        {1.23, nullopt, 1.23, nullopt, "1.23"},
        {1e300, nullopt, 1e300, nullopt, "1e+300"},
        {true, nullopt, nullopt, true, "true"},
        {std::string("42"), 42, 42.0, nullopt, "42"},
        {std::string("0"), 0, 0.0, false, "0"},
        {std::string("false"), nullopt, nullopt, false, "false"},
        {std::string("many"), nullopt, nullopt, nullopt, "many"},
        {std::string(""), nullopt, nullopt, nullopt, ""},
        {std::string("12abc"), nullopt, nullopt, nullopt, "12abc"},
    };
    for (const auto& c : cases) {
        // Made first because it names the row in the failure messages; it is itself checked last.
        const std::string label = svc::AsString(c.v);
        EXPECT_EQ(svc::AsLong(c.v), c.asLong) << label;
        EXPECT_EQ(svc::AsDouble(c.v), c.asDouble) << label;
        EXPECT_EQ(svc::AsBool(c.v), c.asBool) << label;
        EXPECT_EQ(label, c.asString);
    }
}

}  // namespace
