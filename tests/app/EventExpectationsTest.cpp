// The scenario driver's analytics expectations over a run's event log: which events pass, what a
// failure says, and the window that `mark` starts.

#include "FakeScenarioHost.h"

#include "app/ScenarioDriver.h"
#include "app/ScenarioHost.h"
#include "engine/Log.h"
#include "services/EventLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Status = app::CommandOutcome::Status;

// Runs scripted commands through a ScenarioDriver and checks the status and wording of its answers
// about analytics events and log lines. The host owns the event log and hands the driver a pointer
// to it, so a test can keep adding events after the driver is built. `mark` starts a new window at
// the present point and `relaunch` takes it back to the start, so the order of commands and added
// events decides each answer. Both records are bounded: once part of a window has been dropped, a
// search that finds nothing fails and says why, for absence checks too.
class EventHost final : public testing_support::FakeScenarioHost {
  public:
    // A small capacity lets a test push events out of the log with only a handful of additions.
    explicit EventHost(size_t kept = svc::EventLog::kCapacity) : events(kept) {}
    svc::EventLog events;
    // The base host answers false here. Returning true lets the `relaunch` command succeed, and
    // nothing is cleared, so events from before the relaunch can still be found.
    bool Relaunch(std::string&) override { return true; }
    const svc::EventLog* AnalyticsEvents() const override { return &events; }
};

TEST(EventExpectations, MatchServiceNameAndParametersByTheirTypes) {
    EventHost host;
    // The stored value differs from the 0.005 in the command by about 1e-10 and must still match,
    // while 0.006 must not. Numbers are therefore compared with a tolerance, not as exact text.
    host.events.Add(
        {0, "firebase", "AdLTV_OneDay_Top50Percent", {{"value", 0.0050000001}, {"Format", "Interestitial"}}});
    host.events.Add({0, "firebase", "LevelStart", {{"LevelNo", int64_t{3}}, {"LevelType", "Mode 1"}}});
    // The same parameter is text here and an integer in the firebase event above; `LevelNo=3` has
    // to match both.
    host.events.Add({0, "bytebrew", "LevelStart", {{"LevelNo", "3"}}});
    app::ScenarioDriver driver(host);
    struct Case {
        const char* line;
        Status status;
        const char* says;  // part of the failure, or null
    } cases[] = {
        {"expect-event firebase AdLTV_OneDay_Top50Percent value=0.005 Format=Interestitial", Status::Ok,
         nullptr},
        {"expect-event firebase LevelStart LevelNo=3 \"LevelType=Mode 1\"", Status::Ok, nullptr},
        {"expect-event bytebrew LevelStart LevelNo=3", Status::Ok, nullptr},
        {"expect-event firebase LevelStart LevelNo=3.5", Status::Failed,
         "found LevelStart LevelNo=3 LevelType=Mode 1"},
        {"expect-event firebase AdLTV_OneDay_Top50Percent value=0.006", Status::Failed,
         "with those parameters"},
        {"expect-event appsflyer LevelStart", Status::Failed, "it received none"},
        {"expect-event firebase LevelComplete", Status::Failed,
         "its latest events: AdLTV_OneDay_Top50Percent LevelStart"},
        {"expect-no-event appsflyer LevelStart", Status::Ok, nullptr},
        {"expect-no-event bytebrew LevelStart", Status::Failed, "bytebrew received \"LevelStart\" 1 time"},
        {"expect-event google LevelStart", Status::Usage, nullptr},
        {"expect-event firebase LevelStart LevelNo", Status::Usage, nullptr},
    };
    for (const Case& c : cases) {
        const auto out = driver.Execute(c.line);
        EXPECT_EQ(out.status, c.status) << c.line << ": " << out.message;
        // Null marks rows where only the status matters. Elsewhere a fragment is enough, so the
        // rest of the message may be reworded freely.
        if (c.says) {
            EXPECT_NE(out.message.find(c.says), std::string::npos) << c.line << ": " << out.message;
        }
    }
}

TEST(EventExpectations, MarkStartsANewWindowAndRelaunchGoesBackToTheStart) {
    EventHost host;
    host.events.Add({0, "bytebrew", "MainMenu", {}});
    app::ScenarioDriver driver(host);
    EXPECT_EQ(driver.Execute("expect-event bytebrew MainMenu").status, Status::Ok);
    EXPECT_EQ(driver.Execute("mark").status, Status::Ok);
    // The MainMenu event is still in the log, but it was added before the mark and so lies outside
    // the window.
    EXPECT_EQ(driver.Execute("expect-no-event bytebrew MainMenu").status, Status::Ok);
    host.events.Add({0, "bytebrew", "Store", {}});
    EXPECT_EQ(driver.Execute("expect-event bytebrew Store").status, Status::Ok);
    EXPECT_EQ(driver.Execute("relaunch").status, Status::Ok);
    EXPECT_EQ(driver.Execute("expect-event bytebrew MainMenu").status, Status::Ok);
}

TEST(EventExpectations, AWindowPastTheKeptEventsSaysSoAndVouchesForNoAbsence) {
    eng::logging::Setup("", false);
    // The log capture is shared by the whole process, so the count taken here keeps earlier tests'
    // lines out of the tally at the end.
    const size_t logFrom = eng::logging::Capture().Count();
    EventHost host(3);
    app::ScenarioDriver driver(host);
    // Five events into room for three leave Third, Fourth and Fifth. Count() still says 5, because
    // it counts what was added and not what is held.
    for (const char* name : {"First", "Second", "Third", "Fourth", "Fifth"})
        host.events.Add({0, "firebase", name, {}});
    EXPECT_EQ(host.events.Count(), 5u);
    EXPECT_EQ(driver.Execute("expect-event firebase Fifth").status, Status::Ok);
    EXPECT_EQ(driver.Execute("expect-event firebase Third").status, Status::Ok);
    const auto gone = driver.Execute("expect-event firebase First");
    EXPECT_EQ(gone.status, Status::Failed);
    EXPECT_NE(gone.message.find("no longer kept"), std::string::npos) << gone.message;
    // First really was received, so answering "ok" would be wrong. With part of the window
    // dropped, the driver has to refuse instead.
    const auto absent = driver.Execute("expect-no-event firebase First");
    EXPECT_EQ(absent.status, Status::Failed);
    EXPECT_NE(absent.message.find("cannot tell"), std::string::npos) << absent.message;
    // A mark after the loss sees a whole window again.
    EXPECT_EQ(driver.Execute("mark").status, Status::Ok);
    EXPECT_EQ(driver.Execute("expect-no-event firebase First").status, Status::Ok);
    // This pushes out Third, which is older than the mark, so the current window stays whole.
    host.events.Add({0, "firebase", "Sixth", {}});
    EXPECT_EQ(driver.Execute("expect-event firebase Sixth").status, Status::Ok);
    // The first loss was logged, once.
    int said = 0;
    for (const auto& l : eng::logging::Capture().LinesSince(logFrom))
        said += l.find("only the newest 3 events are kept") != std::string::npos;
    // Three events have been dropped by now (First, Second, Third), yet the notice must appear a
    // single time.
    EXPECT_EQ(said, 1);
}

TEST(EventExpectations, LogWindowsOutliveTheLinesTheRecordLetsGo) {
    eng::logging::Setup("", false);
    EventHost host;
    app::ScenarioDriver driver(host);
    EXPECT_EQ(driver.Execute("mark").status, Status::Ok);
    eng::LogInfo("EventExpectations: the first line of the window");
    // With the lines before and after the loop, at least kCapacity + 2 lines follow the mark, so
    // the first one has to fall out while the last is still held.
    for (size_t i = 0; i < eng::LogCapture::kCapacity; ++i) eng::LogInfo("EventExpectations: filler {}", i);
    eng::LogInfo("EventExpectations: the last line of the window");
    EXPECT_EQ(driver.Execute("expect-log the last line of the window").status, Status::Ok);
    const auto gone = driver.Execute("expect-log the first line of the window");
    EXPECT_EQ(gone.status, Status::Failed);
    EXPECT_NE(gone.message.find("no longer kept"), std::string::npos) << gone.message;
    // This text was in no line at all, but the driver cannot know that once lines of the window
    // are lost, so the check must fail.
    const auto absent = driver.Execute("expect-no-log never written");
    EXPECT_EQ(absent.status, Status::Failed);
    EXPECT_NE(absent.message.find("cannot tell"), std::string::npos) << absent.message;
    EXPECT_EQ(driver.Execute("mark").status, Status::Ok);
    EXPECT_EQ(driver.Execute("expect-no-log never written").status, Status::Ok);
}

}  // namespace
