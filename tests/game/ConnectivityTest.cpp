/*
 * Drives the offline check and its dialog through a booted services rig whose network, orientation
 * and quit request are scripted. A call to isInternetAvailable starts each case; with the saved
 * switch on and no network it is refused, and the dialog slows game time until a retry succeeds.
 * The switch has to be in the settings before the services start. The last test swaps the rig's
 * engine for one on a real SQLite store, to see what a quit leaves on disk.
 */
#include "ServicesRig.h"

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/prefs/SqliteSettingsStore.h"
#include "game/shell/NoInternetDialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

using testing_support::ServicesRig;
using trove::KarvexServices;

constexpr const char* kDialog = "KarvexDialogs/NoInternetDialog";
// The buttons are addressed inside the Portrait form, so a test that uses these paths needs the
// dialog shown upright.
constexpr const char* kRetry = "KarvexDialogs/NoInternetDialog/Portrait/Card/RetryButton";
constexpr const char* kQuit = "KarvexDialogs/NoInternetDialog/Portrait/Card/QuitButton";

// Counts the seconds of game time a routine waits, in frames.
class Ticker final : public eng::Component {
    TROVE_COMPONENT(Ticker)
  public:
    bool done = false;
    void Run(float seconds) {
        // The lambda captures nothing and takes the component and the time as parameters.
        // Parameters are copied into the coroutine frame, while captures would die with the
        // temporary closure as soon as this statement ends, long before the wait is over.
        StartCoroutine([](Ticker* self, float s) -> eng::Routine {
            co_await eng::Wait(s);
            self->done = true;
        }(this, seconds));
    }
};

TEST(Connectivity, OfflineWithTheCheckOffCountsAsOnlineAndReportsOnce) {
    ServicesRig rig;
    rig.Boot();
    rig.platform.SetNetwork(false);
    KarvexServices& kx = rig.Services();
    ASSERT_FALSE(kx.settings->EnableNoInternetCheck);
    EXPECT_TRUE(kx.isInternetAvailable());
    EXPECT_TRUE(kx.isInternetAvailable());
    // Two calls, one event: the offline report is not repeated while the network stays away, even
    // though both calls answer true.
    EXPECT_EQ(rig.analytics.Count("NoInternetConnection"), 1);
    EXPECT_FALSE(rig.Active(kDialog));
    EXPECT_FLOAT_EQ(rig->GetTime().TimeScale(), 1.f);
}

TEST(Connectivity, OnlineIsOnlineWithTheCheckOn) {
    ServicesRig rig;
    // Saved before Boot because the services take the switch from the settings as they start.
    rig.settings.SetInt(KarvexServices::kNoInternetCheckKey, 1);
    rig.Boot();
    EXPECT_TRUE(rig.Services().isInternetAvailable());
    EXPECT_TRUE(rig.Logged("Network Aavailable."));
    EXPECT_TRUE(rig.analytics.events.empty());
}

TEST(Connectivity, TheDialogHoldsTheGameAtATenthUntilRetryFindsTheNetwork) {
    ServicesRig rig;
    rig.settings.SetInt(KarvexServices::kNoInternetCheckKey, 1);
    rig.Boot();
    ASSERT_TRUE(rig.Services().settings->EnableNoInternetCheck) << "the saved switch is read at init";
    rig.platform.SetNetwork(false);
    EXPECT_FALSE(rig.Services().isInternetAvailable());
    rig.Frames(1);
    EXPECT_TRUE(rig.Active(kDialog));
    EXPECT_FLOAT_EQ(rig->GetTime().TimeScale(), 0.1f);

    // A routine of one game second now takes ten real ones.
    Ticker& ticker = rig->Scenes().ActiveScene()->CreateObject("Ticker").AddComponent<Ticker>();
    rig.Frames(1);
    ticker.Run(1.f);
    // At a tenth of the speed 9.5 seconds are 0.95 of game time, just short of the one awaited;
    // the further 0.7 makes 10.2 seconds, or 1.02, and the routine finishes.
    rig.Seconds(9.5);
    EXPECT_FALSE(ticker.done);
    rig.Seconds(0.7);
    EXPECT_TRUE(ticker.done);

    // Every guarded call while offline is refused and the dialog stays.
    EXPECT_FALSE(rig.Services().isInternetAvailable());
    EXPECT_EQ(rig.analytics.Count("NoInternetConnection"), 1);

    rig.Tap(kRetry);
    EXPECT_TRUE(rig.Active(kDialog));
    EXPECT_EQ(rig.analytics.Count("RetryInternetCheck"), 1);
    ASSERT_EQ(rig.platform.Toasts().size(), 1u);
    EXPECT_EQ(rig.platform.Toasts()[0], "Please Check Your Internet Connection Before Retrying.");
    EXPECT_TRUE(rig.Logged("There is No Network Connection."));
    EXPECT_FLOAT_EQ(rig->GetTime().TimeScale(), 0.1f);

    // The network returns before the second tap, since it is the retry that checks again, closes
    // the dialog and restores the time scale.
    rig.platform.SetNetwork(true);
    rig.Tap(kRetry);
    rig.Frames(1);
    EXPECT_FALSE(rig.Active(kDialog));
    EXPECT_FLOAT_EQ(rig->GetTime().TimeScale(), 1.f);
}

TEST(Connectivity, TheDialogTakesTheFormOfTheScreen) {
    for (auto [orientation, shown] : {std::pair{eng::Orientation::Portrait, "Portrait"},
                                      std::pair{eng::Orientation::LandscapeLeft, "Landscape"}}) {
        // A new rig for each orientation, set before Boot, so nothing of the first dialog carries
        // over to the second.
        ServicesRig rig;
        rig.settings.SetInt(KarvexServices::kNoInternetCheckKey, 1);
        rig.platform.SetOrientation(orientation);
        rig.Boot();
        rig.platform.SetNetwork(false);
        (void)rig.Services().isInternetAvailable();
        rig.Frames(1);
        EXPECT_TRUE(rig.Active(std::string(kDialog) + "/" + shown));
        // In the landscape run this asserts that the upright form is hidden, so the two forms
        // cannot both be showing.
        EXPECT_EQ(rig.Active(std::string(kDialog) + "/Portrait"), std::string(shown) == "Portrait");
    }
}

// Quitting from the dialog writes the frame's changes before the app ends: a store opened by
// another process right after the quit sees them, although the frame never ended.
TEST(Connectivity, QuitFromTheDialogSavesFirst) {
    // The process id keeps test processes running side by side out of each other's database.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("trove-quit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "settings.db").string();
    {
        // Declared ahead of the rig, so it is destroyed after it: the engine holds a bare pointer
        // to this store.
        auto store = eng::SqliteSettingsStore::Open(db, nullptr);
        ASSERT_TRUE(store);
        testing_support::RigSetup setup = testing_support::ServicesSetup();
        // The rig runs on the real store through a memory front; here the real one matters.
        testing_support::Rig rig(setup);
        rig.engine.reset();
        eng::EngineServices s;
        s.platform = &rig.platform;
        s.settings = store.get();
        s.assetsDir = TROVE_ASSETS;
        rig.engine = std::make_unique<eng::Engine>(s);
        testing_support::RecordingAnalytics analytics;
        svc::InstallAnalytics(&analytics);
        store->SetInt(KarvexServices::kNoInternetCheckKey, 1);
        rig.Load("Splash", [](eng::Scene& scene) { trove::BuildKarvexServices(scene); });
        rig.Frames(1);
        rig.platform.SetNetwork(false);
        (void)KarvexServices::instance->isInternetAvailable();
        rig.Frames(1);
        // No frame runs between this write and the click, so an end-of-frame save cannot be what
        // puts the 417 on disk.
        store->SetInt("Coins", 417);  // earned this frame
        eng::GameObject* quit = rig->Scenes().Survivors().Find(kQuit);
        ASSERT_TRUE(quit && quit->ActiveInHierarchy());
        quit->GetComponent<eng::ui::Button>()->Click();
        EXPECT_TRUE(rig.platform.QuitRequested());
        EXPECT_EQ(analytics.Count("AppQuitNoInternet"), 1);

        auto reader = eng::SqliteSettingsStore::Open(db, nullptr);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->GetInt("Coins", 0), 417);
        reader.reset();
        // Detached while the recorder still exists; it is a local of this block, and the installed
        // pointer would outlive it.
        svc::InstallAnalytics(nullptr);
        rig.engine->Shutdown();
        rig.engine.reset();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
