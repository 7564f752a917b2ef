/*
 * Checks when the player is asked for a rating and what becomes of the answer. A request passes
 * the gate in KarvexServices, which looks at the review switch, the saved reviewed flag and the
 * level, and then opens either the star dialog or the store's own review sheet. Submitting in the
 * dialog saves the flag, sends analytics and passes ratings of four or five stars on to the store.
 * The store sheet is prepared during Boot and can be launched once per preparation. Results that
 * come from the store need frames to run before they can be checked.
 */
#include "ServicesRig.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ServicesRig;
using trove::KarvexServices;

// Scene paths of the dialog parts; the tests find, read and tap the controls through them.
constexpr const char* kDialog = "KarvexDialogs/RateUsDialog";
constexpr const char* kPortrait = "KarvexDialogs/RateUsDialog/PortraitDialog";
const std::string kCard = std::string(kPortrait) + "/Card/";

// One row of the gate's decision table: the inputs, then the effects expected after two frames.
struct GateCase {
    const char* what;
    bool inAppReview;
    int reviewed;
    int level;
    bool bypass;
    bool opened;        // the gate's answer
    bool customDialog;  // the star dialog came up
    int storeLaunches;  // the store's sheet, after a frame
    const char* logLine;
};

// Gives each row its own test with a fresh rig, so a launch used up in one case cannot affect the
// next.
class RatingGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(RatingGate, FollowsItsRules) {
    const GateCase& c = GetParam();
    ServicesRig rig;
    // Saved before Boot, as the flag of an earlier run would be. The switches below belong to
    // running services and can only be set after it.
    rig.settings.SetInt(KarvexServices::kUserHasReviewedKey, c.reviewed);
    rig.Boot();
    KarvexServices& kx = rig.Services();
    kx.settings->byPassCutomRateUsDialog = c.bypass;
    trove::GooglePlayReviewManager::Instance()->EnableInAppReview = c.inAppReview;
    ASSERT_EQ(kx.settings->UserReviewLevelNo, 3) << "the run starts with review level 3 until the fetch";
    // Marks the log just before the call, so that the expected line has to come from the gate and
    // not from start-up.
    rig.MarkLog();

    EXPECT_EQ(kx.ShowRateUsDialog(c.level), c.opened);
    rig.Frames(2);
    EXPECT_EQ(rig.Active(kDialog), c.customDialog);
    EXPECT_EQ(rig.review.launches, c.storeLaunches);
    EXPECT_TRUE(rig.Logged(c.logLine)) << c.logLine;
}

// The level must be equal to 3: both 2 and 4 are refused. The second row shows that a disabled
// review system wins over the bypass, and the row with 7 that the reviewed flag is not compared
// with 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatingGate,
    ::testing::Values(GateCase{"disabled", false, 0, 3, false, false, false, 0, "Review System is Disabled."},
                      GateCase{"disabled even with bypass", false, 0, 3, true, false, false, 0,
                               "Review System is Disabled."},
                      GateCase{"already reviewed", true, 1, 3, false, false, false, 0,
                               "Cannot Show Review, Already done by User."},
                      GateCase{"any non-zero counts as reviewed", true, 7, 3, false, false, false, 0,
                               "Cannot Show Review, Already done by User."},
                      GateCase{"level before", true, 0, 2, false, false, false, 0,
                               "Level Not Matched.Rating Dialog will not be shown.2/3"},
                      GateCase{"level past it is not asked later", true, 0, 4, false, false, false, 0,
                               "Level Not Matched.Rating Dialog will not be shown.4/3"},
                      GateCase{"level matched: the star dialog", true, 0, 3, false, true, true, 0,
                               "Level Matched.Trying to Show Rating Dialog"},
                      GateCase{"level matched with bypass: the store's sheet", true, 0, 3, true, true, false,
                               1, "Level Matched.Trying to Show Rating Dialog"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "level
        // before" becomes "level_before". The results must also stay different from one another.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Opens the star dialog through the gate and chooses `stars`.
void OpenAndChoose(ServicesRig& rig, int stars) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(rig.Services().ShowRateUsDialog(3));
    rig.Frames(1);
    ASSERT_TRUE(rig.Active(kPortrait));
    // The same button serves two purposes: it reads "Not Now" until a star is chosen and "Submit"
    // from then on.
    EXPECT_EQ(rig.Text(kCard + "NotNowButton/Label"), "Not Now");
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(rig.Active(kCard + "EmptyStar" + std::to_string(i) + "/FilledStar")) << "opens empty";
    // With 0 no star is touched, which leaves the dialog as it opened.
    if (stars > 0) rig.Tap(kCard + "EmptyStar" + std::to_string(stars));
}

class StarOutcome : public ::testing::TestWithParam<int> {};

TEST_P(StarOutcome, SubmitRecordsTheRatingAndOnlyGoodOnesReachTheStore) {
    const int stars = GetParam();
    ServicesRig rig;
    rig.Boot();
    OpenAndChoose(rig, stars);
    // Choosing a star fills it and those before it: for 3, stars 1 to 3 are filled and 4 and 5
    // stay empty.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(rig.Active(kCard + "EmptyStar" + std::to_string(i) + "/FilledStar"), i <= stars);
    EXPECT_EQ(rig.Text(kCard + "NotNowButton/Label"), "Submit");

    rig.Tap(kCard + "NotNowButton");
    rig.Frames(2);
    EXPECT_FALSE(rig.Active(kDialog));
    EXPECT_EQ(rig.settings.GetInt(KarvexServices::kUserHasReviewedKey), 1);
    EXPECT_EQ(rig.analytics.Count("UserRatedInGame"), 1);
    // The line between bad and good lies at four stars. Three counts as bad and stays in the game,
    // four counts as good and launches the store's sheet.
    EXPECT_EQ(rig.analytics.Count("BadRatingGiven"), stars < 4 ? 1 : 0);
    EXPECT_EQ(rig.analytics.Count("GoodRatingGiven"), stars >= 4 ? 1 : 0);
    EXPECT_EQ(rig.review.launches, stars >= 4 ? 1 : 0);
    EXPECT_EQ(rig.analytics.Count("inAppReviewDialogShown"), stars >= 4 ? 1 : 0);
}

// The end of Range is not included, so this gives 1 to 5.
INSTANTIATE_TEST_SUITE_P(OneToFive, StarOutcome, ::testing::Range(1, 6));

TEST(StarDialog, StarsMayChangeBeforeSubmitting) {
    ServicesRig rig;
    rig.Boot();
    OpenAndChoose(rig, 5);
    // Going from five down to two has to empty stars 3 to 5 again, and the submission must use the
    // last choice.
    rig.Tap(kCard + "EmptyStar2");
    EXPECT_TRUE(rig.Active(kCard + "EmptyStar2/FilledStar"));
    EXPECT_FALSE(rig.Active(kCard + "EmptyStar3/FilledStar"));
    rig.Tap(kCard + "NotNowButton");
    rig.Frames(2);
    EXPECT_EQ(rig.analytics.Count("BadRatingGiven"), 1);
    EXPECT_EQ(rig.review.launches, 0);
}

// Leaving without submitting must record nothing, even when stars were already chosen.
TEST(StarDialog, NotNowAndCloseSubmitNothing) {
    for (const char* button : {"NotNowButton", "CloseButton"}) {
        SCOPED_TRACE(button);
        ServicesRig rig;
        rig.Boot();
        // Not Now before any star; the close button after choosing four.
        OpenAndChoose(rig, std::string(button) == "CloseButton" ? 4 : 0);
        rig.Tap(kCard + button);
        rig.Frames(2);
        EXPECT_FALSE(rig.Active(kDialog));
        // The key must be absent, not merely 0.
        EXPECT_FALSE(rig.settings.HasKey(KarvexServices::kUserHasReviewedKey));
        EXPECT_TRUE(rig.analytics.events.empty());
        EXPECT_EQ(rig.review.launches, 0);
        // Still not reviewed: the gate would ask again at the review level.
        EXPECT_TRUE(rig.Services().ShowRateUsDialog(3));
    }
}

// If each opening added its listeners again, the single tap on submit after the second opening
// would be counted twice.
TEST(StarDialog, ReopeningDoesNotDoubleTheListeners) {
    ServicesRig rig;
    rig.Boot();
    OpenAndChoose(rig, 0);
    rig.Tap(kCard + "CloseButton");
    rig.Frames(1);
    OpenAndChoose(rig, 2);
    rig.Tap(kCard + "NotNowButton");
    rig.Frames(1);
    EXPECT_EQ(rig.analytics.Count("UserRatedInGame"), 1);
}

TEST(StarDialog, ASubmissionStopsTheGateForGood) {
    // Declared before the rig and so destroyed after it. It carries the saved flag across the
    // relaunch below.
    eng::MemorySettingsStore store;
    ServicesRig rig(store);
    rig.Boot();
    OpenAndChoose(rig, 3);
    rig.Tap(kCard + "NotNowButton");
    rig.Frames(1);
    // The gate refuses within the same run already; the check after the relaunch then shows that
    // the flag was really saved.
    EXPECT_FALSE(rig.Services().ShowRateUsDialog(3));
    rig.RelaunchAndBoot();
    rig.MarkLog();
    EXPECT_FALSE(rig.Services().ShowRateUsDialog(3));
    rig.Frames(1);
    EXPECT_FALSE(rig.Active(kDialog));
    EXPECT_TRUE(rig.Logged("Cannot Show Review, Already done by User."));
}

// The first request uses up what Boot prepared. The second is refused at once, so after a frame
// there is still just one launch.
TEST(StoreReview, LaunchesOncePerPreparation) {
    ServicesRig rig;
    rig.Boot();
    auto* review = trove::GooglePlayReviewManager::Instance();
    ASSERT_TRUE(review->Prepared());
    EXPECT_TRUE(review->ShowRateUsDialog());
    rig.MarkLog();
    EXPECT_FALSE(review->ShowRateUsDialog()) << "a second request in the same launch";
    rig.Frames(1);
    EXPECT_EQ(rig.review.launches, 1);
    EXPECT_TRUE(rig.Logged("Review Manager is Null or _playReviewInfo is Null"));
}

TEST(StoreReview, FailuresAreLoggedAndNotRetried) {
    {
        ServicesRig rig;
        // Has to be set before Boot, because the request for the review flow is made there.
        rig.review.requestError = svc::ReviewErrorCode::ErrorRequestingFlow;
        rig.Boot();
        EXPECT_TRUE(rig.Logged("inAppReviewDialog Error While Loading.: ErrorRequestingFlow"));
        EXPECT_FALSE(trove::GooglePlayReviewManager::Instance()->ShowRateUsDialog());
        // Still one request: asking to show the dialog after a failed preparation does not start a
        // new one.
        EXPECT_EQ(rig.review.requests, 1);
    }
    {
        ServicesRig rig;
        rig.review.launchError = svc::ReviewErrorCode::ErrorLaunchingFlow;
        rig.Boot();
        // Returns true although the launch will fail, because the error only becomes known in a
        // later frame.
        EXPECT_TRUE(trove::GooglePlayReviewManager::Instance()->ShowRateUsDialog());
        rig.Frames(1);
        EXPECT_TRUE(rig.Logged("inAppReviewDialog Error While Showing..: ErrorLaunchingFlow"));
        EXPECT_EQ(rig.analytics.Count("inAppReviewDialogFailed"), 1);
        EXPECT_FALSE(trove::GooglePlayReviewManager::Instance()->ShowRateUsDialog());
    }
}

}  // namespace
