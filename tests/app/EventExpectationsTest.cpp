// The scenario driver's analytics expectations over a run's event log: which events pass, what a
// failure says, and the window that `mark` starts.

#include "FakeScenarioHost.h"

#include "app/ScenarioDriver.h"
#include "app/ScenarioHost.h"
#include "services/EventLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Status = app::CommandOutcome::Status;

class EventHost final : public testing_support::FakeScenarioHost {
  public:
    svc::EventLog events;
    bool Relaunch(std::string&) override { return true; }
    const svc::EventLog* AnalyticsEvents() const override { return &events; }
};

TEST(EventExpectations, MatchServiceNameAndParametersByTheirTypes) {
    EventHost host;
    host.events.Add(
        {0, "firebase", "AdLTV_OneDay_Top50Percent", {{"value", 0.0050000001}, {"Format", "Interestitial"}}});
    host.events.Add({0, "firebase", "LevelStart", {{"LevelNo", int64_t{3}}, {"LevelType", "Mode 1"}}});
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
    EXPECT_EQ(driver.Execute("expect-no-event bytebrew MainMenu").status, Status::Ok);
    host.events.Add({0, "bytebrew", "Store", {}});
    EXPECT_EQ(driver.Execute("expect-event bytebrew Store").status, Status::Ok);
    EXPECT_EQ(driver.Execute("relaunch").status, Status::Ok);
    EXPECT_EQ(driver.Execute("expect-event bytebrew MainMenu").status, Status::Ok);
}

}  // namespace
