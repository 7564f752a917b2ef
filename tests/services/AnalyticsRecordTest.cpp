/*
 * Checks that an analytics event written as one JSON line reads back equal, with its parameters in
 * order and their types kept, and that a line which is no complete event gives no result.
 */
#include "services/AnalyticsRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AnalyticsRecord, ALineKeepsNamesTypesAndOrderOfItsParameters) {
    // The C++ type of each value decides the type written: int64_t gives "int" and 0.005 gives
    // "double". The time is in seconds since 1970.
    const svc::AnalyticsRecord r{
        1767225600.0,
        "firebase",
        "AdPaid",
        {{"Placeholder", "Default"}, {"LevelNo", int64_t{-1}}, {"value", 0.005}, {"é", "ü"}}};
    const std::string line = svc::ToJsonLine(r);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(
        line.rfind(R"({"time":"2026-01-01T00:00:00Z","service":"firebase","name":"AdPaid","params":[)", 0),
        0u)
        << line;
    EXPECT_NE(line.find(R"({"name":"LevelNo","type":"int","value":-1})"), std::string::npos) << line;
    EXPECT_NE(line.find(R"({"name":"value","type":"double","value":0.005})"), std::string::npos) << line;
    const auto back = svc::ParseJsonLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
}

TEST(AnalyticsRecord, LinesThatAreNoEventAreRefused) {
    const std::string good = svc::ToJsonLine({0, "bytebrew", "LevelStart", {{"LevelNo", "1"}}});
    // Half a line stands for a write that was cut off. A quoted "1" is refused for an "int".
    for (
        const std::string& bad :
        {good.substr(0, good.size() / 2), std::string("{}"), std::string("[1,2]"), std::string("not json"),
         std::string(
             R"({"time":"2026-01-01T00:00:00Z","service":"x","name":"y","params":[{"name":"a","type":"int","value":"1"}]})"),
         std::string(R"({"time":"yesterday","service":"x","name":"y","params":[]})")})
        EXPECT_FALSE(svc::ParseJsonLine(bad)) << bad;
}

}  // namespace
