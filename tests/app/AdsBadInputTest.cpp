// The real game over a broken ads configuration or sandbox profile: it starts, says what it could
// not read, plays a level and pays a rewarded video exactly as often as the configuration allows.

#include "app/AdsOverlay.h"
#include "app/Runtime.h"
#include "app/ScenarioDriver.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// One broken file and what the game must still do with it. The text replaces the whole file, so
// nothing of the shipped one remains beside it.
struct Case {
    const char* name;
    const char* file;  // under assets/config/
    std::string text;
    int compass;         // compasses after one rewarded video was asked for
    const char* logged;  // a line the game writes about the file
};

// A broken AdsConfig.json allows no rewarded video, so its cases expect 0 compasses. A broken
// AdsSandbox.json leaves the configuration whole, so the video still pays and its cases expect 1.
std::vector<Case> Cases() {
    // 400 opening brackets and 400 closing ones balance, so the text is well-formed JSON and only
    // its depth can get it refused.
    const std::string deep = std::string(400, '[') + std::string(400, ']');
    return {
        {"a truncated configuration", "AdsConfig.json", R"({"Default": {"Inter": {"Enabled": tr)", 0,
         "Cannot read the built-in AdsConfig"},
        {"a configuration nested too deep", "AdsConfig.json", deep, 0, "nested deeper than"},
        {"a configuration of wrong types and unknown placements", "AdsConfig.json",
         R"({"Default": {"RV": {"Enabled": "yes", "Network": 1e300, "StartFromSession": -5},
             "Inter": {"Enabled": true, "Network": 2}},
             "Placement99": {"RV": {"Enabled": true}}, "Configs": {"Config": {"SDK_adTimerInter": 1e30}}})",
         0, "Default.RV.Enabled should be a boolean but is string"},
        {"a profile of nonsense values", "AdsSandbox.json",
         R"({"admob": {"formats": {"rewarded": {"fill": "half", "latency": -3, "length": -5,
             "closeAfter": 1e12, "revenue": 1e99}, "poster": {}}, "failureCodes": []}, "max": 7})",
         1, "Sandbox: admob.formats.rewarded.length"},
        {"a profile that is no JSON", "AdsSandbox.json", "{\"admob\": ", 1, "Sandbox:"},
    };
}

class AdsBadInput : public ::testing::TestWithParam<size_t> {
  protected:
    void SetUp() override {
        const Case c = Cases()[GetParam()];
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        root = fs::temp_directory_path() / ("trove-ads-bad-input-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // The game gets its own copy of the assets, because the next step overwrites one of the
        // files and the shared originals must stay as they are.
        fs::copy(TROVE_ASSETS, root / "assets", fs::copy_options::recursive);
        std::ofstream(root / "assets" / "config" / c.file, std::ios::trunc) << c.text;
        // Marked before the runtime is created, so that what the game logs about the file while
        // starting counts for Logged.
        logFrom = eng::logging::Capture().Count();
        app::RuntimeOptions options;
        options.dataDir = (root / "data").string();
        options.assetsDir = (root / "assets").string();
        options.seed = 7;
        std::string error;
        runtime = app::Runtime::Create(options, error);
        ASSERT_TRUE(runtime) << error;
        runtime->SetAdsPlayer(true);
        driver = std::make_unique<app::ScenarioDriver>(*runtime);
    }
    void TearDown() override {
        // The driver was built on the runtime, so it goes first; the directory goes last, once
        // nothing runs on it.
        driver.reset();
        runtime.reset();
        fs::remove_all(root);
    }
    // A failed ASSERT leaves only this helper, not the test that called it. A caller with more
    // steps to run has to check HasFatalFailure itself.
    void Run(const std::string& line) {
        const auto answer = driver->Execute(line);
        ASSERT_EQ(answer.status, app::ScenarioDriver::Status::Ok) << line << ": " << answer.message;
    }
    [[nodiscard]] bool Logged(const std::string& text) const {
        const auto lines = eng::logging::Capture().LinesSince(logFrom);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    fs::path root;
    size_t logFrom = 0;
    std::unique_ptr<app::Runtime> runtime;
    std::unique_ptr<app::ScenarioDriver> driver;
};

TEST_P(AdsBadInput, TheGameStartsSaysSoPlaysAndPaysOnlyWhatTheConfigurationAllows) {
    const Case c = Cases()[GetParam()];
    // A later session, where the built-in configuration shows open ads, interstitials and banners.
    for (const char* line :
         {"advance 2", "pref-set TutorialPlayed int 1", "pref-set CompassTutorialPlayed int 1",
          "pref-set COMPASS int 0", "pref-set SDKsessionNumber int 4", "relaunch", "advance 8",
          "expect-scene GamePlay", "tap-ui Card_CityBeach", "advance 5", "tap-ui CompassButton/PlusBadge",
          "advance 0.1", "tap-ui CompRewBtn", "advance 2"}) {
        Run(line);
        // Each step builds on the one before, so going on after a failed one would only bury the
        // first cause under later errors.
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(Logged(c.logged)) << c.name;
    EXPECT_FALSE(runtime->Overlay()->CoversApp()) << c.name;
    // The script set COMPASS to 0 before the relaunch, so the value now is exactly what the video
    // paid. The default of -1 matches no case, so a lost setting fails too.
    EXPECT_EQ(runtime->Engine().Settings().GetInt("COMPASS", -1), c.compass) << c.name;
    // The player closes the offer if it is still up, and the level still takes a find.
    if (app::FindObject(runtime->Engine(), "OfferPanel", true)) Run("tap-ui OfferPanel/Card/CloseButton");
    Run("advance 1");
    // Read before the tap, so that the check below asks for one more find than there was, whatever
    // the count is at this point.
    const int found = runtime->Engine().Settings().GetInt("totalHiddenObjectsFound Level 0", 0);
    Run("tap-object Kite");
    Run("advance 0.5");
    EXPECT_EQ(runtime->Engine().Settings().GetInt("totalHiddenObjectsFound Level 0", 0), found + 1) << c.name;
}

// The end of the range is excluded, so this runs cases 0 to 4. It has to match the length of
// Cases(): a larger end would index past the vector, a smaller one would leave the last cases
// untried.
INSTANTIATE_TEST_SUITE_P(Files, AdsBadInput, ::testing::Range<size_t>(0, 5));

}  // namespace
