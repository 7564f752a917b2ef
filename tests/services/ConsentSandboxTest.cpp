#include "TestEngine.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "services/ConsentSandbox.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using svc::ConsentOutcome;
using svc::TrackingOutcome;

TEST(ConsentProfile, ReadsBothSectionsAndKeepsTheDefaultsForAnythingElse) {
    const struct {
        const char* text;
        ConsentOutcome consent;
        TrackingOutcome tracking;
        size_t warnings;
    } cases[] = {
        {R"({"consent": {"outcome": "required"}, "tracking": {"outcome": "ask"}})", ConsentOutcome::Required,
         TrackingOutcome::Ask, 0},
        {R"({"admob": {}, "max": {}})", ConsentOutcome::NotRequired, TrackingOutcome::None, 0},
        {R"({"consent": {"outcome": "maybe"}, "tracking": {"outcome": 3}})", ConsentOutcome::NotRequired,
         TrackingOutcome::None, 2},
        {R"({"consent": "required", "tracking": []})", ConsentOutcome::NotRequired, TrackingOutcome::None, 2},
        {"// the sandbox\n{\"consent\": {\"outcome\": \"form-error\"}}", ConsentOutcome::FormError,
         TrackingOutcome::None, 0},
        {"not json", ConsentOutcome::NotRequired, TrackingOutcome::None, 1},
    };
    // A missing section is no warning, but one of the wrong type or with an unknown outcome adds
    // one each, so two bad sections give 2. Text that is not JSON at all gives a single warning,
    // and a comment line before the JSON is accepted.
    for (const auto& c : cases) {
        std::vector<std::string> warnings;
        const svc::ConsentProfile p = svc::ParseConsentProfile(c.text, warnings);
        EXPECT_EQ(p.consent, c.consent) << c.text;
        EXPECT_EQ(p.tracking, c.tracking) << c.text;
        EXPECT_EQ(warnings.size(), c.warnings) << c.text;
    }
}

class ConsentSandboxTest : public ::testing::Test {
  protected:
    ConsentSandboxTest() {
        static int n = 0;
        // The process id keeps runs at the same time apart, and the counter does so for the tests
        // of one process.
        dir = fs::temp_directory_path() /
              ("trove-consent-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ConsentSandboxTest() override { fs::remove_all(dir); }

    // Updates and, when asked, shows the form; the answer once it came.
    std::optional<std::optional<svc::FormError>> Ask(svc::ConsentSandbox& consent) {
        // The outer optional says whether an answer came, the inner one whether it was an error.
        // Assigning an empty error still sets the outer, so "finished without error" differs from
        // "still waiting". The callbacks refer to this local: a form still open when Ask returns
        // must not be answered afterwards.
        std::optional<std::optional<svc::FormError>> answer;
        consent.Update({}, [&](const std::optional<svc::FormError>& e) {
            if (e) {
                answer = e;
                return;
            }
            consent.LoadAndShowConsentFormIfRequired(
                [&](const std::optional<svc::FormError>& f) { answer = f; });
        });
        return answer;
    }
    void Press(const std::string& button) {
        // Time passes before the search, because an earlier sheet with the same path could
        // otherwise be found.
        rig.Seconds(0.5);  // the sheet has risen, and an earlier one has gone
        eng::GameObject* o = rig->Scenes().Survivors().Find("ConsentForm/Sheet/" + button);
        // A failed assertion leaves only this helper, so the test itself still has to check that
        // the answer came.
        ASSERT_NE(o, nullptr) << button;
        o->GetComponent<eng::ui::Button>()->Click();
    }

    testing_support::TestEngine rig;
    fs::path dir;
};

TEST_F(ConsentSandboxTest, TheFormWaitsForTheAnswerWhichALaterLaunchRemembers) {
    for (const auto& [button, consented] :
         {std::pair{"ConsentButton", true}, {"DoNotConsentButton", false}}) {
        // A file for each button, so that the second round starts without the first one's answer.
        const std::string memory = (dir / button).string();
        {
            svc::ConsentSandbox consent(*rig, ConsentOutcome::Required, memory);
            std::optional<std::optional<svc::FormError>> answer;
            // Written out instead of calling Ask, as the answer arrives later and its variable
            // must still exist when the button is pressed.
            consent.Update({}, [&](const std::optional<svc::FormError>& e) {
                ASSERT_FALSE(e);
                consent.LoadAndShowConsentFormIfRequired([&](const auto& f) { answer = f; });
            });
            EXPECT_TRUE(consent.FormShowing());
            EXPECT_FALSE(answer) << "the form waits for the player";
            EXPECT_FALSE(consent.CanRequestAds());
            Press(button);
            ASSERT_TRUE(answer);
            EXPECT_FALSE(*answer);
            EXPECT_FALSE(consent.FormShowing());
            EXPECT_EQ(consent.CanRequestAds(), consented) << button;
            // Refusing is an answer too: the status is Obtained for both buttons, and only
            // CanRequestAds tells them apart.
            EXPECT_EQ(consent.Status(), svc::ConsentStatus::Obtained);
        }
        // The first sandbox is gone by now, so the answer can only have come from the file.
        svc::ConsentSandbox later(*rig, ConsentOutcome::Required, memory);
        const auto answer = Ask(later);
        ASSERT_TRUE(answer) << "no form the second time";
        EXPECT_FALSE(*answer);
        EXPECT_FALSE(later.FormShowing());
        EXPECT_EQ(later.CanRequestAds(), consented) << button;
        // Drops the remembered answer, so the same sandbox shows its form again.
        later.Forget();
        EXPECT_FALSE(Ask(later)) << "forgotten: the form asks again";
        EXPECT_TRUE(later.FormShowing());
    }
}

TEST_F(ConsentSandboxTest, TheOtherOutcomesAnswerAtOnceAndADamagedMemoryAsksAgain) {
    const std::string memory = (dir / "consent.json").string();
    {
        svc::ConsentSandbox notRequired(*rig, ConsentOutcome::NotRequired, memory);
        const auto a = Ask(notRequired);
        ASSERT_TRUE(a);
        EXPECT_FALSE(*a);
        EXPECT_TRUE(notRequired.CanRequestAds());
    }
    {
        svc::ConsentSandbox update(*rig, ConsentOutcome::UpdateError, memory);
        const auto a = Ask(update);
        // Both levels must be set: an answer came, and it is an error.
        ASSERT_TRUE(a && *a);
        EXPECT_FALSE(update.CanRequestAds());
    }
    {
        svc::ConsentSandbox form(*rig, ConsentOutcome::FormError, memory);
        const auto a = Ask(form);
        ASSERT_TRUE(a && *a);
        // Here the update succeeds and the error comes from the form step, with no form left open.
        EXPECT_FALSE(form.FormShowing());
    }
    // Contents that do not hold a proper answer count as no answer. The text "yes" is not taken
    // for consent, and the form comes up.
    for (const char* damaged : {"", "{\"consented\": \"yes\"}", "[true]"}) {
        std::ofstream(memory, std::ios::trunc) << damaged;
        svc::ConsentSandbox consent(*rig, ConsentOutcome::Required, memory);
        EXPECT_FALSE(Ask(consent)) << damaged;
        EXPECT_TRUE(consent.FormShowing()) << damaged;
    }
}

TEST_F(ConsentSandboxTest, TheTrackingPromptAnswersItsStatus) {
    const struct {
        TrackingOutcome outcome;
        int status;
    } fixed[] = {{TrackingOutcome::None, 100},
                 {TrackingOutcome::Authorized, 3},
                 {TrackingOutcome::Denied, 2},
                 {TrackingOutcome::Restricted, 1},
                 {TrackingOutcome::NotDetermined, 0}};
    for (const auto& c : fixed) {
        svc::TrackingSandbox tracking(*rig, c.outcome);
        EXPECT_FALSE(tracking.WillPrompt());
        // Not among the statuses expected here, so it shows that no answer has come yet. The fixed
        // outcomes replace it within the request itself.
        int status = -1;
        tracking.RequestAuthorization([&](int s) { status = s; });
        EXPECT_EQ(status, c.status) << svc::TrackingOutcomeName(c.outcome);
    }
    svc::TrackingSandbox ask(*rig, TrackingOutcome::Ask);
    EXPECT_TRUE(ask.WillPrompt());
    int status = -1;
    ask.RequestAuthorization([&](int s) { status = s; });
    // Only Ask leaves the request open until a button is pressed.
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(ask.PromptShowing());
    eng::GameObject* allow = rig->Scenes().Survivors().Find("TrackingPrompt/Sheet/TrackingAllow");
    ASSERT_NE(allow, nullptr);
    // Gives the sheet time to rise before the click.
    rig.Seconds(0.5);
    allow->GetComponent<eng::ui::Button>()->Click();
    // Allowing gives the same status as the fixed Authorized outcome.
    EXPECT_EQ(status, 3);
    EXPECT_FALSE(ask.PromptShowing());
}

}  // namespace
