// The in-memory record of log lines: it keeps the newest lines only, while marks taken before old
// lines went still open the right window, and a window that lost lines says so.

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(LogCapture, KeepsTheNewestLinesAndMarksStayGood) {
    eng::LogCapture log(3);
    for (const char* l : {"one", "two", "three", "four", "five"}) log.Add(l);
    EXPECT_EQ(log.Count(), 5u);

    struct Case {
        size_t from;
        Lines kept;      // the lines after the note, if any
        bool lost;       // the window reaches back past what is kept
        size_t missing;  // the lines the note counts
    } cases[] = {
        {0, {"three", "four", "five"}, true, 2},
        {1, {"three", "four", "five"}, true, 1},
        {2, {"three", "four", "five"}, false, 0},
        {4, {"five"}, false, 0},
        {5, {}, false, 0},
        {9, {}, false, 0},
    };
    for (const Case& c : cases) {
        Lines got = log.LinesSince(c.from);
        EXPECT_EQ(log.LostSince(c.from), c.lost) << c.from;
        if (c.lost) {
            ASSERT_FALSE(got.empty()) << c.from;
            EXPECT_NE(got.front().find(std::to_string(c.missing) + " older lines"), std::string::npos)
                << got.front();
            got.erase(got.begin());
        }
        EXPECT_EQ(got, c.kept) << c.from;
    }
    EXPECT_EQ(log.Lines(), log.LinesSince(0));
}

TEST(LogCapture, ClearingIsNotLosing) {
    eng::LogCapture log(3);
    log.Add("before");
    log.Clear();
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_FALSE(log.LostSince(0));
    EXPECT_TRUE(log.Lines().empty());
    log.Add("after");
    EXPECT_EQ(log.Lines(), Lines{"after"});
    EXPECT_EQ(log.LinesSince(1), Lines{"after"});
}

TEST(LogCapture, TheProcessLoggerFeedsItsRecord) {
    eng::logging::Setup("", false);
    eng::LogCapture& log = eng::logging::Capture();
    const size_t mark = log.Count();
    eng::LogInfo("LogCapture test line {}", 7);
    EXPECT_EQ(log.Count(), mark + 1);
    EXPECT_EQ(log.LinesSince(mark), Lines{"LogCapture test line 7"});
}

}  // namespace
