/*
 * Checks when local notifications come due and how a route table is read to tell whether there is
 * a network. The schedule is told the time with each call, in seconds, so a test can jump days
 * ahead or back without waiting. Cases with several inputs are tables of plain structs, each row
 * run as a test of its own.
 */
#include "engine/platform/NotificationSchedule.h"
#include "engine/platform/RouteTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

constexpr int64_t kT0 = 1'767'225'600;
constexpr int64_t kDay = 86'400;

// Fires first one day after now and then every day; the last field is the repeat in seconds.
eng::LocalNotification Daily(int64_t now) {
    return {"DailyNotification", "Trove", "Come back", now + kDay, kDay};
}

struct DueCase {
    const char* what;
    int64_t clock;       // where the clock stands when asked, from kT0
    int shown;           // how many notifications come out
    int64_t nextFromT0;  // the next fire time afterwards, from kT0 (-1: none left)
};

class ScheduleDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(ScheduleDue, ShowsEachDueOnceAndMovesOn) {
    const DueCase& c = GetParam();
    eng::NotificationSchedule s;
    s.Schedule(Daily(kT0), kT0);
    // TakeDue also moves the entry on, so the next fire time is read after it.
    EXPECT_EQ(static_cast<int>(s.TakeDue(kT0 + c.clock).size()), c.shown);
    ASSERT_EQ(s.Entries().size(), 1u);
    EXPECT_EQ(s.Entries()[0].notification.fireAtUtc - kT0, c.nextFromT0);
}

// At three days and 5 s, the fires of days 1, 2 and 3 are all due. One is shown and the next is
// day 4, still on the daily beat and not a day after the late check. With the clock at day -7, the
// next fire is one day later, at day -6.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleDue,
    ::testing::Values(DueCase{"not yet", kDay - 1, 0, kDay}, DueCase{"on the second", kDay, 1, 2 * kDay},
                      DueCase{"three missed repeats show once", 3 * kDay + 5, 1, 4 * kDay},
                      // The clock went back a week: the day's wait starts again from there.
                      DueCase{"clock moved back", -7 * kDay, 0, -6 * kDay}),
    [](const auto& info) {
        // gtest takes no spaces in a test's name, so "not yet" becomes "not_yet". The cast matters
        // because isalnum is undefined for negative char values.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(NotificationSchedule, OneShotGoesAfterShowing) {
    eng::NotificationSchedule s;
    s.Schedule({"c", "t", "x", kT0 + 10, 0}, kT0);
    // A notification is due in the very second it is set for. With a repeat of 0 there is no next
    // time, so the entry is removed.
    EXPECT_EQ(s.TakeDue(kT0 + 10).size(), 1u);
    EXPECT_TRUE(s.Empty());
    EXPECT_TRUE(s.TakeDue(kT0 + 1000).empty());
}

TEST(NotificationSchedule, SurvivesARoundTripAndDropsWhatDoesNotRead) {
    eng::NotificationSchedule s;
    s.Schedule(Daily(kT0), kT0);
    nlohmann::json j = s.ToJson();
    // Three entries that must be dropped without losing the good one: a time given as text, a
    // negative repeat and a bare number.
    j.push_back({{"title", "broken"}, {"fireAtUtc", "soon"}});
    j.push_back({{"title", "negative"}, {"fireAtUtc", 5}, {"repeatSeconds", -1}, {"scheduledAtUtc", 0}});
    j.push_back(42);
    eng::NotificationSchedule back;
    back.FromJson(j);
    ASSERT_EQ(back.Entries().size(), 1u);
    EXPECT_EQ(back.Entries()[0].notification.text, "Come back");
    EXPECT_EQ(back.Entries()[0].notification.fireAtUtc, kT0 + kDay);
    // FromJson replaces what was there, so a value that is not a list empties the schedule.
    back.FromJson(nlohmann::json("not a list"));
    EXPECT_TRUE(back.Empty());
}

struct RouteCase {
    const char* what;
    const char* table;
    bool online;
};

class RouteTable : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTable, AnyUpRouteOffTheLoopbackIsANetwork) {
    EXPECT_EQ(eng::RouteTableHasNetwork(GetParam().table), GetParam().online) << GetParam().what;
}

constexpr const char* kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Flags is a hexadecimal column whose lowest bit means the route is up: 0001 and 0003 count, 0002
// does not. A route without a gateway is enough. Columns come with tabs in some rows and spaces in
// others, and rows with unreadable flags or too few columns are not counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteTable,
    ::testing::Values(RouteCase{"empty", "", false}, RouteCase{"header only", kHeader, false},
                      RouteCase{"default route",
                                "Iface\tDestination\tGateway\tFlags\neth0\t00000000\t010200C0\t0003\t0\t0\t0"
                                "\t00000000\t0\t0\t0\n",
                                true},
                      RouteCase{"local network only",
                                "Iface Destination Gateway Flags\nwlan0 000200C0 00000000 0001 0 0 0\n",
                                true},
                      RouteCase{"route down",
                                "Iface Destination Gateway Flags\neth0 00000000 010200C0 0002 0 0 0\n",
                                false},
                      RouteCase{"loopback only",
                                "Iface Destination Gateway Flags\nlo 0000007F 00000000 0001 0 0 0\n", false},
                      RouteCase{"garbage flags",
                                "Iface Destination Gateway Flags\neth0 00000000 010200C0 zz 0 0 0\n", false},
                      RouteCase{"short line", "Iface Destination Gateway Flags\neth0 00000000\n", false}));

}  // namespace
