#include "Rig.h"

#include "game/shell/DailyNotification.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Rig;
using testing_support::RigSetup;

constexpr int64_t kT0 = 1'767'225'600;
constexpr int64_t kHour = 3600;

RigSetup NotificationSpec() {
    RigSetup setup;
    setup.utc = kT0;
    setup.utcOffset = 0;
    // A launch is a new process: the once-a-process flag starts clear.
    setup.freshProcess = [] { trove::DailyNotification::isOnceDone = false; };
    return setup;
}

void StartReminder(Rig& rig, int hours) {
    rig.Load("GamePlay", [hours](eng::Scene& s) {
        auto& n = s.CreateObject("DailyNotification").AddComponent<trove::DailyNotification>();
        n.Hours = hours;
        n.MessageText = "Your hunt is waiting";
    });
    rig.Frames(1);
}

TEST(DailyNotification, SchedulesFromTheLaunchAndRepeats) {
    Rig rig(NotificationSpec());
    StartReminder(rig, 24);
    EXPECT_EQ(rig.platform.PermissionRequests(), 1);
    const auto pending = rig.platform.Notifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].channel, "DailyNotification");
    EXPECT_EQ(pending[0].title, "Trove");
    EXPECT_EQ(pending[0].text, "Your hunt is waiting");
    EXPECT_EQ(pending[0].fireAtUtc, kT0 + 24 * kHour);
    EXPECT_EQ(pending[0].repeatSeconds, 24 * kHour);
}

TEST(DailyNotification, ASecondStartInTheSameProcessSchedulesNothing) {
    Rig rig(NotificationSpec());
    StartReminder(rig, 24);
    rig.platform.Advance(5 * kHour);
    StartReminder(rig, 24);  // the scene reloaded
    const auto pending = rig.platform.Notifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireAtUtc, kT0 + 24 * kHour);
}

TEST(DailyNotification, EachLaunchCountsAgainAcrossRelaunchesAndClockChanges) {
    Rig rig(NotificationSpec());
    StartReminder(rig, 24);
    // Back ten hours later: the reminder moves to a day after this launch, not two.
    rig.platform.Advance(10 * kHour);
    rig.Relaunch();
    StartReminder(rig, 24);
    auto pending = rig.platform.Notifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireAtUtc, kT0 + 34 * kHour);

    // Left running past its time: shown once, then a day on.
    rig.platform.Advance(24 * kHour);
    rig.platform.DeliverDueNotifications();
    ASSERT_EQ(rig.platform.DeliveredNotifications().size(), 1u);
    EXPECT_EQ(rig.platform.Notifications()[0].fireAtUtc, kT0 + 58 * kHour);

    // The clock set back two days: nothing shows, and the wait is a day from there.
    rig.platform.Advance(-48 * kHour);
    rig.platform.DeliverDueNotifications();
    EXPECT_EQ(rig.platform.DeliveredNotifications().size(), 1u);
    EXPECT_EQ(rig.platform.NowUtc(), kT0 - 14 * kHour);
    EXPECT_EQ(rig.platform.Notifications()[0].fireAtUtc, kT0 + 10 * kHour);

    // And a relaunch after that counts from the new launch, as always.
    rig.Relaunch();
    StartReminder(rig, 24);
    pending = rig.platform.Notifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireAtUtc, rig.platform.NowUtc() + 24 * kHour);
}

TEST(DailyNotification, ANonPositiveIntervalFallsBackToADay) {
    Rig rig(NotificationSpec());
    StartReminder(rig, 0);
    const auto pending = rig.platform.Notifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].repeatSeconds, 24 * kHour);
}

}  // namespace
