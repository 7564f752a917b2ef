/*
 * Runs a simulated app update against a services rig and checks the update prompt, the logged
 * lines and the number of restarts. Each rig test builds a sandbox with a scripted profile,
 * installs it before the services start, steps frames or seconds, and installs null at the end
 * because the sandbox is a local object. The parameterised run follows an outcome from check to
 * restart, while two single tests cover a declined prompt and a switched-off check. The last group
 * needs no rig and reads profiles straight from JSON text.
 */
#include "ServicesRig.h"

#include "services/AppUpdateSandbox.h"

#include <gtest/gtest.h>

namespace {

using svc::UpdateOutcome;
using testing_support::ServicesRig;

// One scripted outcome and what must follow from it. Each line in `logged` is looked up on its
// own, so the order of the lines is not checked.
struct UpdateCase {
    UpdateOutcome outcome;
    std::vector<const char*> logged;
    bool prompt;
    bool restarts;
};

class UpdateOutcomes : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateOutcomes, RunTheirCourse) {
    const UpdateCase& c = GetParam();
    ServicesRig rig;
    // A count rather than a flag, so that a second restart call would fail the test too.
    int restarts = 0;
    svc::UpdateProfile profile;
    profile.outcome = c.outcome;
    // Two seconds leave room to look at the download halfway: the test checks after 1.0 s and
    // again after 2.5 s.
    profile.downloadSeconds = 2.f;
    svc::AppUpdateSandbox sandbox(*rig, profile, [&] { ++restarts; });
    svc::InstallAppUpdate(&sandbox);
    rig.Boot();
    rig.Frames(2);
    EXPECT_EQ(sandbox.PromptShowing(), c.prompt);
    // Outcomes without a prompt have to settle within the two frames above, because nothing more
    // is stepped for them.
    if (c.prompt) {
        EXPECT_TRUE(rig.Services().UpdateRunning());
        rig.Seconds(0.5);  // the prompt takes taps once it has risen
        rig->Scenes()
            .Survivors()
            .Find("UpdatePrompt/Sheet/UpdateButton")
            ->GetComponent<eng::ui::Button>()
            ->Click();
        rig.Seconds(1.0);
        EXPECT_TRUE(rig.Services().UpdateRunning()) << "still downloading";
        rig.Seconds(1.5);
    }
    for (const char* line : c.logged) EXPECT_TRUE(rig.Logged(line)) << line;
    EXPECT_FALSE(rig.Services().UpdateRunning());
    EXPECT_EQ(restarts, c.restarts ? 1 : 0);
    // Once the update is installed the same sandbox reports None, so a restarted app would not be
    // offered the update again.
    if (c.restarts) {
        EXPECT_EQ(sandbox.Outcome(), UpdateOutcome::None) << "the new version is the newest";
    }
    // The sandbox dies with this test, so the installed pointer is cleared before it can dangle
    // into the next one.
    svc::InstallAppUpdate(nullptr);
}

// The profile sets only outcome and download time, so the 3 and 2 in the Downloaded line are the
// profile's defaults. Downloaded skips the prompt and still restarts.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateOutcomes,
    ::testing::Values(
        UpdateCase{UpdateOutcome::Failed,
                   {"App Update Check Failed with Error: ErrorApiNotAvailable"},
                   false,
                   false},
        UpdateCase{UpdateOutcome::None,
                   {"Staneless Days:  and Priroty: 0", "App Update Started.", "App Update Finished.",
                    "Update Failed with Error: ErrorDownloadNotPresent"},
                   false,
                   false},
        UpdateCase{UpdateOutcome::Downloaded,
                   {"Staneless Days: 3 and Priroty: 2", "App Update Finished.",
                    "App Update Installed; the app restarts."},
                   false,
                   true},
        UpdateCase{UpdateOutcome::Available,
                   {"App Update Started.", "App Update Finished.", "App Update Installed; the app restarts."},
                   true,
                   true}),
    [](const auto& info) { return std::string(svc::UpdateOutcomeName(info.param.outcome)); });

TEST(AppUpdate, DecliningThePromptLeavesTheGameAsItWas) {
    ServicesRig rig;
    int restarts = 0;
    svc::AppUpdateSandbox sandbox(*rig, {UpdateOutcome::Available}, [&] { ++restarts; });
    svc::InstallAppUpdate(&sandbox);
    rig.Boot();
    rig.Seconds(0.5);  // the prompt takes taps once it has risen
    rig->Scenes()
        .Survivors()
        .Find("UpdatePrompt/Sheet/NoThanksButton")
        ->GetComponent<eng::ui::Button>()
        ->Click();
    rig.Frames(2);
    EXPECT_FALSE(sandbox.PromptShowing());
    // Declining ends in the same log line as the None outcome above.
    EXPECT_TRUE(rig.Logged("Update Failed with Error: ErrorDownloadNotPresent"));
    EXPECT_EQ(restarts, 0);
    svc::InstallAppUpdate(nullptr);
}

TEST(AppUpdate, DisabledChecksNothing) {
    ServicesRig rig;
    svc::AppUpdateSandbox sandbox(*rig, {UpdateOutcome::Available}, {});
    svc::InstallAppUpdate(&sandbox);
    // The scene is loaded by hand instead of through Boot, which leaves a gap to swap the settings
    // before a frame runs.
    rig.Load("Splash", [](eng::Scene& s) { trove::BuildKarvexServices(s); });
    // The facade's switch, handed over before the first frame.
    static trove::KarvexSettings off;
    // The services keep only a pointer to these settings; static storage keeps them valid until
    // the rig is gone.
    off.EnableForceUpdate = false;
    trove::KarvexServices::instance->settings = &off;
    rig.Frames(2);
    EXPECT_FALSE(sandbox.PromptShowing());
    EXPECT_TRUE(rig.Logged("App Update is Disabled."));
    svc::InstallAppUpdate(nullptr);
}

struct ProfileCase {
    const char* json;
    UpdateOutcome outcome;
    int priority;
};

class UpdateProfileRead : public ::testing::TestWithParam<ProfileCase> {};

// The two fields fall back independently: "failed" with priority -1 keeps Failed and takes the
// default 2, while 4 is accepted and 9 is not.
TEST_P(UpdateProfileRead, KeepsDefaultsForWhatDoesNotRead) {
    const svc::UpdateProfile p = svc::ReadUpdateProfile(GetParam().json);
    EXPECT_EQ(p.outcome, GetParam().outcome);
    EXPECT_EQ(p.priority, GetParam().priority);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateProfileRead,
    ::testing::Values(ProfileCase{R"({"outcome":"available","priority":4})", UpdateOutcome::Available, 4},
                      ProfileCase{R"({"outcome":"sometimes","priority":9})", UpdateOutcome::None, 2},
                      ProfileCase{R"({"outcome":3})", UpdateOutcome::None, 2},
                      ProfileCase{"not json", UpdateOutcome::None, 2},
                      ProfileCase{R"({"outcome":"failed","priority":-1})", UpdateOutcome::Failed, 2}));

}  // namespace
