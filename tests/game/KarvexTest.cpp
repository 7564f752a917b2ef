/*
 * Exercises the Karvex ads facade in a real engine, with counting fakes in place of the managers
 * that show ads. KarvexRun plays one launch of the app: it loads a scene with the facade, steps
 * one frame and then plugs the fakes in. A test calls the facade, runs frames because several
 * effects wait for the next one, and reads the outcome from the fakes' counters, the settings
 * store and the captured log. The store lives outside the run, so two runs over one store act as
 * two launches. The consent and analytics services and the Firebase flag are global, so tests that
 * set them also put them back, and a consent service is installed before the run is built.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "game/ads/AdsShared.h"
#include "game/ads/Karvex.h"
#include "game/ads/KarvexLog.h"
#include "services/AdmobSandbox.h"
#include "services/Analytics.h"
#include "services/Consent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using trove::Karvex;
using trove::Placeholders;

constexpr float kFrame = 1.f / 60.f;

// Format managers that only count what the facade asks of them.
struct FakeFormats final : trove::InterstitialAds,
                           trove::RewardedVideoAds,
                           trove::RewardedInterstitialAds,
                           trove::AdmobBannerAds,
                           trove::OpenAds {
    // Banner and hide counters are shared with FakeMaxBanners, so they add up the calls for both
    // networks.
    int interShows = 0, rvShows = 0, rvInterShows = 0, banners = 0, bigBanners = 0, hides = 0, bigHides = 0;
    int resumeChecks = 0;
    // The comma operator counts the call and then reports success. The callback is dropped, so a
    // test that counts callbacks sees none coming from the fakes.
    bool ShowInterestitial(trove::AdCallback) override { return ++interShows, true; }
    bool ShowInterestitialWithNoAdDelay(trove::AdCallback) override { return ++interShows, true; }
    // The readiness answers are fixed at true, which leaves a refusal to the facade's own rules.
    bool isInterestitialReadyToShow(Placeholders) override { return true; }
    bool showRewardedVideoAds(trove::AdCallback, trove::AdCallback) override { return ++rvShows, true; }
    bool isRewardedVideoAdAvailable(Placeholders) override { return true; }
    bool showAdmobRVInter(Placeholders, trove::AdCallback, trove::AdCallback) override {
        return ++rvInterShows, true;
    }
    bool isRewardedIntertitialAvailable() override { return true; }
    void ShowBanner(svc::AdmobAdSize, svc::AdmobAdPosition, bool, bool) override { ++banners; }
    void showBigBanner(svc::AdmobAdPosition) override { ++bigBanners; }
    void hideBanner() override { ++hides; }
    void hideBigBanner() override { ++bigHides; }
    svc::AdmobAdSize CurrentSimpleBannerSize() const override { return svc::kAdmobStandardBanner; }
    svc::AdmobAdPosition CurrentBigBannerPosition() const override {
        return svc::AdmobAdPosition::BottomLeft;
    }
    svc::AdmobAdPosition CurrentSimpleBannerPosition() const override { return svc::AdmobAdPosition::Bottom; }
    void SetInitialBanner(svc::AdmobAdSize, svc::AdmobAdPosition) override {}
    void checkForOpenAdsOnStateChanged(bool) override { ++resumeChecks; }
};

// MaxBannerAds has its own position getters; a separate fake keeps the overloads apart.
struct FakeMaxBanners final : trove::MaxBannerAds {
    // A reference into the other fake, which therefore has to outlive this one. Through it a
    // single removal of ads raises hides by 2, once for each network.
    FakeFormats& counts;
    explicit FakeMaxBanners(FakeFormats& c) : counts(c) {}
    void ShowBanner(svc::MaxBannerPosition, bool) override { ++counts.banners; }
    void showBigBanner(svc::MaxBannerPosition) override { ++counts.bigBanners; }
    void hideBanner() override { ++counts.hides; }
    void hideBigBanner() override { ++counts.bigHides; }
    svc::MaxBannerPosition CurrentSimpleBannerPosition() const override {
        return svc::MaxBannerPosition::BottomCenter;
    }
    svc::MaxBannerPosition CurrentBigBannerPosition() const override {
        return svc::MaxBannerPosition::BottomLeft;
    }
    void SetInitialBanner(svc::MaxBannerPosition) override {}
};

// Keeps events in the order they were sent. Names are copied into strings because a string_view
// may point at text that is gone after the call, and the overload without parameters stores an
// empty list.
struct RecordingAnalytics final : svc::Analytics {
    struct Event {
        std::string name;
        std::vector<svc::AnalyticsParam> params;
    };
    void LogEvent(std::string_view name) override { events.push_back({std::string(name), {}}); }
    void LogEvent(std::string_view name, const std::vector<svc::AnalyticsParam>& params) override {
        events.push_back({std::string(name), params});
    }
    std::vector<Event> events;
};

// One process of the app with a Karvex object in its first scene.
class KarvexRun {
  public:
    // The run keeps using the caller's store, so the store has to outlive it. One store can serve
    // several runs in turn, which is how saved values reach a later launch.
    explicit KarvexRun(eng::MemorySettingsStore& store) {
        trove::KarvexLog::Restart();
        eng::EngineServices services;
        services.platform = &platform;
        services.settings = &store;
        services.assetsDir = TROVE_ASSETS;
        engine = std::make_unique<eng::Engine>(services);
        engine->Scenes().Register("First", [](eng::Scene& scene, eng::LoadSteps&) {
            scene.CreateObject("Karvex").AddComponent<Karvex>().SplashSceneName = "First";
        });
        engine->Scenes().Register("Second",
                                  [](eng::Scene& scene, eng::LoadSteps&) { scene.CreateObject("Other"); });
        // Taken before the scene loads, so lines the facade writes while starting, such as its
        // session number, are counted too.
        logFrom = eng::logging::Capture().Count();
        engine->Scenes().LoadNow("First");
        // The facade gets its first frame before the fakes are in place, so their counters start
        // at zero whatever it does while starting.
        Frame();
        kx = Karvex::Instance();
        // The values go in by position: the fifth place takes the MAX banner fake, and the other
        // six share one object that implements their interfaces.
        kx->formats = {&fakes, &fakes, &fakes, &fakes, &maxBanners, &fakes, &fakes};
    }
    // Members are destroyed in reverse order, which would take the fakes away before the engine.
    // Shutting down here ends the scene while the fakes and the platform still exist.
    ~KarvexRun() { engine->Shutdown(); }

    void Frame() { engine->Frame(kFrame); }
    void Run(float seconds) {
        // Adding a half rounds to the nearest whole frame, so 5.1 seconds become 306 frames and a
        // small float error cannot drop one.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) Frame();
    }
    // Counts the lines that contain the text since this run began. The match is by substring, so a
    // short text also counts longer lines that include it.
    [[nodiscard]] int LogCount(std::string_view text) const {
        const auto lines = eng::logging::Capture().LinesSince(logFrom);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != l.npos; }));
    }

    eng::ScriptablePlatform platform;
    std::unique_ptr<eng::Engine> engine;
    FakeFormats fakes;
    FakeMaxBanners maxBanners{fakes};
    Karvex* kx = nullptr;
    size_t logFrom = 0;
};

// A saved 9 gives 10, while a missing or negative number starts again at 1. INT_MAX also goes back
// to 1, because adding one to it would overflow.
TEST(Karvex, SessionNumberCountsEveryStartAndSurvivesDamage) {
    struct Case {
        const char* name;
        std::optional<int> saved;
        int expected;
    };
    for (const Case c : {Case{"fresh install", std::nullopt, 1}, Case{"second launch", 1, 2},
                         Case{"tenth", 9, 10}, Case{"negative", -5, 1}, Case{"at the top", INT_MAX, 1}}) {
        eng::MemorySettingsStore store;
        if (c.saved) store.SetInt("SDKsessionNumber", *c.saved);
        KarvexRun run(store);
        EXPECT_EQ(run.kx->getSessionNumber(), c.expected) << c.name;
        EXPECT_EQ(store.GetInt("SDKsessionNumber"), c.expected) << c.name;
        EXPECT_EQ(run.LogCount("Karvex: User Session No is " + std::to_string(c.expected)), 1) << c.name;
    }
    eng::MemorySettingsStore store;
    { KarvexRun first(store); }
    // The first run has already ended with its block, so this one builds a new facade and reads
    // the 1 saved there, giving 2.
    KarvexRun second(store);
    EXPECT_EQ(second.kx->getSDKsessionNumber(), 2);
}

// The comparison is strict: with a gap of 30, exactly 30 seconds is still closed and 31 is open.
TEST(Karvex, InterstitialTimeGateOpensStrictlyAfterTheGap) {
    struct Case {
        double since;
        bool open;
    };
    for (const Case c : {Case{0, false}, Case{29, false}, Case{30, false}, Case{31, true}, Case{600, true}}) {
        eng::MemorySettingsStore store;
        KarvexRun run(store);
        // Because the comparison is strict, even a gap of 0 needs some time on the clock, hence
        // the quarter second.
        run.platform.Advance(0.25);
        EXPECT_TRUE(run.kx->canShowInterBecauseOfTimeCheck())
            << "the gap is 0 until the configuration arrives";
        run.kx->setadTimerInter(30);
        run.kx->setlastAdShownTime(run.platform.NowUtcPrecise());
        // Moves the platform clock without running frames; the gate compares wall time and not
        // game time.
        run.platform.Advance(c.since);
        EXPECT_EQ(run.kx->canShowInterBecauseOfTimeCheck(), c.open) << c.since << " s";
        // The earlier check ran with a gap of 0, so the "/30" in the text picks out the second
        // check alone.
        EXPECT_EQ(run.LogCount(std::string("/30 So Returning: ") + (c.open ? "True" : "False")), 1)
            << c.since;
    }
}

// The first re-enable would end the pause at 15 seconds. The second comes at 10, so the pause
// still holds at 20 and is over just after 25.
TEST(Karvex, OpenAdPauseWindowRunsFifteenGameSecondsFromTheLatestReenable) {
    eng::MemorySettingsStore store;
    KarvexRun run(store);
    EXPECT_FALSE(run.kx->isOpenAdsPaused());
    run.kx->pauseOpenAdsTemporarily();
    EXPECT_TRUE(run.kx->isOpenAdsPaused());
    run.kx->enableOpenAdsWhichWereTemporarilyPaused();
    run.Run(10);
    EXPECT_TRUE(run.kx->isOpenAdsPaused());
    // A second close restarts the window.
    run.kx->enableOpenAdsWhichWereTemporarilyPaused();
    run.Run(10);
    EXPECT_TRUE(run.kx->isOpenAdsPaused());
    run.Run(5.1f);
    EXPECT_FALSE(run.kx->isOpenAdsPaused());
    // A single line shows that the first window did not end on its own as well.
    EXPECT_EQ(run.LogCount("Karvex: Temporary OpenAds Paused Disabled"), 1);

    // Game time: a paused game clock holds the window open.
    run.kx->pauseOpenAdsTemporarily();
    run.kx->enableOpenAdsWhichWereTemporarilyPaused();
    // Thirty seconds of frames pass with game time standing still, twice the length of the window,
    // and the pause must still hold.
    run.engine->GetTime().SetTimeScale(0);
    run.Run(30);
    EXPECT_TRUE(run.kx->isOpenAdsPaused());
}

TEST(Karvex, RemovedAdsTakeEffectOnTheNextFrameAndSpareRewardedAds) {
    eng::MemorySettingsStore store;
    KarvexRun run(store);
    run.kx->initKarvex(svc::AdmobAdPosition::Bottom, svc::MaxBannerPosition::BottomCenter, false);
    run.kx->removeAds();
    EXPECT_FALSE(run.kx->areAdsRemoved()) << "the same frame still sees ads";
    // The stored value waits for the next frame together with the flag, so code later in the same
    // frame sees neither change.
    EXPECT_FALSE(store.HasKey("RemoveAds"));
    run.Frame();
    EXPECT_TRUE(run.kx->areAdsRemoved());
    EXPECT_EQ(store.GetInt("RemoveAds"), 1);
    EXPECT_EQ(run.fakes.hides, 2) << "both networks' banners";
    EXPECT_EQ(run.fakes.bigHides, 2) << "both networks' medium rectangles";
    bool paid = false;
    run.kx->showRewardedVideoAds(Placeholders::Default, [&] { paid = true; });
    EXPECT_EQ(run.fakes.rvShows, 1) << "rewarded video still goes to its manager";

    // The next launch starts with ads removed.
    KarvexRun next(store);
    // Nothing calls removeAds on this run; the 1 left in the store is what decides.
    EXPECT_TRUE(next.kx->areAdsRemoved());
}

// A consent service whose answers the test gives: the update's outcome at once, the form's when
// the test dismisses it.
class ScriptedConsent final : public svc::ConsentInformation {
  public:
    std::optional<svc::FormError> updateError;
    bool formRequired = true;
    bool canRequestAds = false;
    int updates = 0;

    void Update(const svc::ConsentRequestParameters&, Done done) override {
        ++updates;
        done(updateError);
    }
    void LoadAndShowConsentFormIfRequired(Done done) override {
        // With a form required the callback is parked until Dismiss, like a player who has not
        // answered yet. Otherwise it runs inside this call, so the facade must cope with an answer
        // that arrives before the call returns.
        if (formRequired)
            pending = std::move(done);
        else
            done(std::nullopt);
    }
    bool CanRequestAds() const override { return canRequestAds; }
    svc::ConsentStatus Status() const override { return svc::ConsentStatus::Unknown; }
    // The player closes the form (with `error` when the form failed).
    void Dismiss(bool allowAds, std::optional<svc::FormError> error = std::nullopt) {
        // The permission is set before the callback runs, so code that asks CanRequestAds from
        // inside it gets the new answer.
        canRequestAds = allowAds;
        if (auto done = std::move(pending)) done(error);
    }

    Done pending;
};

// Ties the installed service to a scope. Declared after the consent object and before the run, it
// is undone after the run has ended and before the consent object goes away, so the global pointer
// does not outlast its target.
struct InstalledConsent {
    explicit InstalledConsent(svc::ConsentInformation* c) { svc::InstallConsent(c); }
    ~InstalledConsent() { svc::InstallConsent(nullptr); }
};

// The consent form stays open throughout, so what starts the analytics here is the tracking
// answer. With 100 the Firebase request is held back, yet the ByeBrew line is still expected.
TEST(Karvex, TheTrackingAnswerStartsTheAnalyticsUnlessItIsOneHundred) {
    for (const int status : {0, 3, 100}) {
        eng::MemorySettingsStore store;
        ScriptedConsent consent;  // the form waits for the player, who does not answer
        InstalledConsent installed(&consent);
        KarvexRun run(store);
        run.Frame();
        EXPECT_EQ(run.LogCount("Firebase start requested."), 0) << "the consent form is still up";
        run.kx->ATTStatusRecieved(status);
        // The answer is handled in the next frame and not inside the call, so nothing may be
        // logged yet.
        EXPECT_EQ(run.LogCount("Firebase start requested."), 0) << "on the next frame, " << status;
        run.Frame();
        EXPECT_EQ(run.LogCount("Firebase start requested."), status == 100 ? 0 : 1) << status;
        EXPECT_EQ(run.LogCount("ByeBrew Initiated..."), 1) << status;
        EXPECT_TRUE(run.kx->TrackingAnswered());
    }
}

TEST(Karvex, EveryWayTheConsentEndsStartsTheAnalyticsOnceAndOnlyARefusalStopsTheAds) {
    // The fields from service to formError script the consent service, and the last two are the
    // expected outcome. allowAds is what the service says, adsAllowed what the facade makes of it.
    // They differ when something fails: an update error has false and true, because an error does
    // not count as a refusal.
    struct Case {
        const char* name;
        bool service;
        std::optional<svc::FormError> updateError;
        bool formRequired;
        bool allowAds;
        std::optional<svc::FormError> formError;
        const char* logged;
        bool adsAllowed;
    };
    const svc::FormError offline{2, "offline"};
    const svc::FormError broken{1, "no form"};
    const Case cases[] = {
        {"no consent service",
         false,
         {},
         false,
         false,
         {},
         "Error in OnConsentInfoUpdated no consent service",
         true},
        {"the update fails", true, offline, false, false, {}, "Error in OnConsentInfoUpdated offline", true},
        {"no form needed", true, {}, false, true, {}, "Consent allows ad requests.", true},
        {"the form fails", true, {}, true, false, broken, "Consent form error: no form", true},
        {"the player consents", true, {}, true, true, {}, "Consent allows ad requests.", true},
        {"the player refuses",
         true,
         {},
         true,
         false,
         {},
         "Consent does not allow ad requests; starting analytics without ads.",
         false},
    };
    for (const Case& c : cases) {
        eng::MemorySettingsStore store;
        ScriptedConsent consent;
        consent.updateError = c.updateError;
        consent.formRequired = c.formRequired;
        // Without a form the permission stands from the start. With one it begins as false and is
        // set by Dismiss, so the row where the player consents also covers the change.
        consent.canRequestAds = c.allowAds && !c.formRequired;
        InstalledConsent installed(c.service ? &consent : nullptr);
        KarvexRun run(store);
        // These are the rows in which a form really opens; in the others consent is settled
        // without the player.
        if (c.formRequired && !c.updateError) {
            EXPECT_FALSE(run.kx->ConsentSettled()) << c.name;
            // Two seconds of frames show that an open form is waited for, with no timeout that
            // starts the analytics meanwhile.
            run.Run(2.f);
            EXPECT_EQ(run.LogCount("Firebase start requested."), 0) << c.name << ": the form waits";
            consent.Dismiss(c.allowAds, c.formError);
        }
        run.Frame();
        EXPECT_TRUE(run.kx->ConsentSettled()) << c.name;
        EXPECT_EQ(run.LogCount(c.logged), 1) << c.name;
        EXPECT_EQ(run.LogCount("Firebase start requested."), 1) << c.name;
        EXPECT_EQ(run.kx->AdRequestsAllowed(), c.adsAllowed) << c.name;
        EXPECT_EQ(trove::AdRequests::refusedByConsent, !c.adsAllowed) << c.name;
        // A tracking answer after it asks for nothing more.
        run.kx->ATTStatusRecieved(3);
        run.Frame();
        EXPECT_EQ(run.LogCount("Firebase start requested."), 1) << c.name;
        // This line shows that the late tracking answer did ask for a start and was turned down as
        // a repeat, and was not simply lost.
        EXPECT_EQ(run.LogCount("Firebase is already starting; the request is not repeated."), 1) << c.name;
    }
}

// Each row goes through the same call twice, before and after initKarvex. The second pass shows
// that the first was refused for the missing init and not because the call leads nowhere.
TEST(Karvex, AShowBeforeInitIsRefusedWithoutQuittingOrCallingBack) {
    struct Case {
        const char* name;
        // The integer counts callbacks. Rows whose facade call gives no result return a fixed
        // false, so for them the proof lies in the callback and manager counters.
        std::function<bool(Karvex&, int&)> show;  // true: the facade said it showed
    };
    const std::vector<Case> cases = {
        {"interstitial",
         [](Karvex& kx, int& calls) {
             return kx.ShowInterestitial(Placeholders::Default, [&] { ++calls; });
         }},
        {"interstitial, no delay",
         [](Karvex& kx, int& calls) {
             return kx.ShowInterestitialWithNoAdDelay(Placeholders::Default, [&] { ++calls; });
         }},
        {"rewarded video",
         [](Karvex& kx, int& calls) {
             kx.showRewardedVideoAds(
                 Placeholders::Default, [&] { ++calls; }, [&] { ++calls; });
             return false;
         }},
        {"rewarded interstitial",
         [](Karvex& kx, int& calls) {
             kx.showRVInter(
                 Placeholders::Default, [&] { ++calls; }, [&] { ++calls; });
             return false;
         }},
        {"medium rectangle",
         [](Karvex& kx, int&) {
             kx.showBigBanner(Placeholders::Default, svc::AdmobAdPosition::Bottom,
                              svc::MaxBannerPosition::BottomCenter);
             return false;
         }},
    };
    for (const Case& c : cases) {
        eng::MemorySettingsStore store;
        KarvexRun run(store);
        int calls = 0;
        EXPECT_FALSE(c.show(*run.kx, calls)) << c.name;
        // A second of frames gives a delayed callback or quit request time to appear.
        run.Run(1);
        EXPECT_EQ(calls, 0) << c.name;
        EXPECT_FALSE(run.platform.QuitRequested()) << c.name;
        EXPECT_EQ(run.LogCount(std::string("Karvex: ") + std::string(Karvex::kNotInitialized)), 1) << c.name;
        EXPECT_EQ(run.fakes.interShows + run.fakes.rvShows + run.fakes.rvInterShows + run.fakes.bigBanners, 0)
            << c.name << ": no manager was asked";
        EXPECT_TRUE(run.platform.Toasts().empty()) << c.name;

        // After init the same call reaches its manager.
        run.kx->initKarvex(svc::AdmobAdPosition::Bottom, svc::MaxBannerPosition::BottomCenter, false);
        run.kx->setSDKsessionNumber(5);  // past every format's first session
        // The result is ignored because some rows have a fixed one; the sum below must be 1,
        // meaning one manager was asked once.
        c.show(*run.kx, calls);
        EXPECT_EQ(run.fakes.interShows + run.fakes.rvShows + run.fakes.rvInterShows + run.fakes.bigBanners, 1)
            << c.name;
    }
}

// A bridge that survives scene changes like the game's, made before Karvex, so that its start runs
// first in the frame.
struct EarlyInit final : eng::Component {
    TROVE_COMPONENT(EarlyInit)
  protected:
    // Runs before Start and takes the object out of the scene's lifetime, so a scene change does
    // not remove it.
    void Awake() override { GetEngine().Scenes().DontDestroyOnLoad(GetGameObject()); }
    void Start() override {
        if (Karvex* kx = Karvex::Instance())
            kx->initKarvex(svc::AdmobAdPosition::Bottom, svc::MaxBannerPosition::BottomCenter, false);
    }
};

// Sets the engine up by hand because KarvexRun creates the facade alone in its scene, and here
// another object has to come before it.
TEST(Karvex, InitRunsOnceEvenWhenItComesBeforeTheFacadesStart) {
    eng::MemorySettingsStore store;
    trove::KarvexLog::Restart();
    eng::ScriptablePlatform platform;
    eng::EngineServices services;
    services.platform = &platform;
    services.settings = &store;
    services.assetsDir = TROVE_ASSETS;
    eng::Engine engine(services);
    engine.Scenes().Register("First", [](eng::Scene& scene, eng::LoadSteps&) {
        // The order of these two lines is the point of the test: the bridge is made first, so its
        // Start calls initKarvex before the facade's own Start has run in that frame.
        scene.CreateObject("Bridge").AddComponent<EarlyInit>();
        scene.CreateObject("Karvex").AddComponent<Karvex>();
    });
    engine.Scenes().LoadNow("First");
    engine.Frame(kFrame);
    ASSERT_TRUE(Karvex::Instance());
    EXPECT_TRUE(Karvex::Instance()->isSDKInitialized());
    EXPECT_TRUE(Karvex::Instance()->getSDKInitCallSent());
    engine.Shutdown();
}

TEST(Karvex, SurvivesSceneChangesAndRemembersTheActiveScene) {
    eng::MemorySettingsStore store;
    KarvexRun run(store);
    EXPECT_EQ(run.kx->getcurrentActiveSceneName(), "First");
    run.engine->Scenes().LoadScene("Second");
    run.Frame();
    // The second scene creates no facade, so the same pointer means that the first object lived
    // through the change.
    EXPECT_EQ(Karvex::Instance(), run.kx);
    EXPECT_EQ(run.kx->getcurrentActiveSceneName(), "Second");
    // The first scene again brings a second copy, which removes itself.
    run.engine->Scenes().LoadScene("First");
    run.Frame();
    // The extra frame leaves time for the duplicate to be gone before the instance is compared.
    run.Frame();
    EXPECT_EQ(Karvex::Instance(), run.kx);
    EXPECT_EQ(run.kx->getcurrentActiveSceneName(), "First");
}

// Each focus change is followed by a frame, in which the facade takes notice of it. The first
// return to the app comes before init and must not reach the open-ad manager; the second comes
// after it and counts once.
TEST(Karvex, FocusChangesLogAndAskTheOpenAdManagerOnResume) {
    eng::MemorySettingsStore store;
    KarvexRun run(store);
    run.platform.SetFocus(false);
    run.Frame();
    EXPECT_EQ(run.LogCount("Karvex: The App is in Bckground"), 1);
    run.platform.SetFocus(true);
    run.Frame();
    EXPECT_EQ(run.fakes.resumeChecks, 0) << "not before init";

    run.kx->initKarvex(svc::AdmobAdPosition::Bottom, svc::MaxBannerPosition::BottomCenter, false);
    run.platform.SetFocus(false);
    run.Frame();
    run.platform.SetFocus(true);
    run.Frame();
    EXPECT_EQ(run.fakes.resumeChecks, 1) << "the built-in configuration shows open ads on resume";

    // Back from a banner click: the return restarts the pause window, so no open ad.
    run.kx->pauseOpenAdsTemporarily();
    run.kx->setisBannerClicked(true);
    run.platform.SetFocus(false);
    run.Frame();
    // The click is used up when the app goes to the background, before the player returns.
    EXPECT_FALSE(run.kx->getisBannerClicked());
    run.platform.SetFocus(true);
    run.Frame();
    // Still 1 from the earlier resume, so this return did not ask the manager again.
    EXPECT_EQ(run.fakes.resumeChecks, 1);
    EXPECT_GE(run.LogCount("Cannot Show Open Ads because they are Temporarily Disabled."), 1);
}

TEST(Karvex, AdBreakCallsBackEveryPeriodUntilStopped) {
    struct Case {
        bool enabled;
        bool once;
        float runFor;
        int calls;
    };
    // With a period of 2, a run of 6.5 seconds reaches the marks at 2, 4 and 6 and gives three
    // calls. The row with once set has time for several but stops after one, and the disabled row
    // gets none.
    for (const Case c : {Case{false, false, 10, 0}, Case{true, true, 10, 1}, Case{true, false, 6.5f, 3}}) {
        eng::MemorySettingsStore store;
        KarvexRun run(store);
        run.kx->setEnableAdBreak(c.enabled);
        run.kx->setAdBreakTimer(2);
        int calls = 0;
        run.kx->setAdBreakCallBack([&] { ++calls; }, c.once);
        run.Run(c.runFor);
        EXPECT_EQ(calls, c.calls) << c.enabled << c.once;
        run.kx->stopAdBreakLogic();
        // Ten seconds would hold five more periods, so a timer that went on after the stop would
        // show in the count.
        run.Run(10);
        EXPECT_EQ(calls, c.calls) << "stopped";
        if (!c.enabled) {
            EXPECT_EQ(run.LogCount("AdBreak is Disabled..Make sure it is enabled."), 1);
        }
    }
}

TEST(Karvex, MaxImpressionReportGoesOutOnlyWhenAnalyticsIsReady) {
    eng::MemorySettingsStore store;
    KarvexRun run(store);
    RecordingAnalytics analytics;
    svc::InstallAnalytics(&analytics);
    const svc::MaxAdInfo info{
        .AdUnitIdentifier = "max-inter", .AdFormat = "INTER", .NetworkName = "AppLovin", .Revenue = 0.004};
    run.kx->MaxImpressionReport(info);
    EXPECT_TRUE(analytics.events.empty());
    // The same report is sent with the flag off and then on, so the one recorded event must come
    // from the second call.
    trove::FirebaseManager::_FirebaseOkToUse = true;
    run.kx->MaxImpressionReport(info);
    trove::FirebaseManager::_FirebaseOkToUse = false;
    // Uninstalled before the ASSERT below, which leaves the test on failure. The recorder is a
    // local object, and the global pointer must not be left aimed at it.
    svc::InstallAnalytics(nullptr);
    ASSERT_EQ(analytics.events.size(), 1u);
    const auto& e = analytics.events[0];
    EXPECT_EQ(e.name, "ad_impression");
    std::vector<std::string> names;
    for (const auto& p : e.params) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                               "value", "currency"}));
    // std::get throws when the parameter holds another type, so these lines check types as well as
    // values: text for the names and the currency, a double for the revenue.
    EXPECT_EQ(std::get<std::string>(e.params[0].value), "AppLovin");
    EXPECT_EQ(std::get<std::string>(e.params[2].value), "max-inter");
    EXPECT_DOUBLE_EQ(std::get<double>(e.params[4].value), 0.004);
    EXPECT_EQ(std::get<std::string>(e.params[5].value), "USD");
}

// The first call comes with test mode off and must leave the unit alone, so the later change is
// due to the flag. The MAX unit has to keep its own value in both cases.
TEST(Karvex, TestModeSwapsOnlyTheAdmobUnits) {
    eng::MemorySettingsStore store;
    KarvexRun run(store);
    run.kx->AdmobInterID = "mine";
    run.kx->ApplovoinInterestitialUnitID = "max-mine";
    run.kx->applyTestMode();
    EXPECT_EQ(run.kx->AdmobInterID, "mine") << "test mode off";
    run.kx->setisTestModeEnabled(true);
    run.kx->applyTestMode();
    EXPECT_EQ(run.kx->AdmobInterID, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(run.kx->AdmobBigBannerID, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(run.kx->ApplovoinInterestitialUnitID, "max-mine");
}

// An AdMob ad paid on the network's own thread: the revenue waits for the facade's next frame.
TEST(Karvex, AdmobWorkerThreadRevenueReachesTheGameOnlyThroughTheFrame) {
    eng::MemorySettingsStore store;
    KarvexRun run(store);
    svc::AdmobSandbox admob(svc::DefaultSandboxProfile().admob, 3);
    svc::AdId ad = 0;
    admob.Load(svc::AdFormat::Rewarded, "rv", [&](svc::AdId id, const svc::AdError*) { ad = id; });
    // The sandbox has its own clock, separate from the engine. These 120 steps give the load two
    // seconds to finish, and the ASSERT below stops the test if no ad arrived.
    for (int i = 0; i < 120; ++i) admob.Advance(kFrame);
    ASSERT_NE(ad, 0u);
    // Atomic because the paid callback writes it on the network's thread while the test reads it
    // here.
    std::atomic<bool> paidOffMain{false};
    const auto main = std::this_thread::get_id();
    Karvex* kx = run.kx;
    admob.SetEvents(ad, {.paid = [&, kx](const svc::AdmobAdValue& v) {
                        paidOffMain = std::this_thread::get_id() != main;
                        // The value arrives in millionths of the currency unit, so 4000 becomes
                        // 0.004.
                        kx->updateUserLevelLTV(static_cast<double>(v.Value) / 1e6, "RewardedVideo");
                    }});
    admob.Show(ad, [] {});
    admob.Advance(kFrame);
    EXPECT_TRUE(paidOffMain);
    // The callback has already run, yet neither the total nor the store has changed: the facade
    // holds the amount until its own frame, which keeps game state on the main thread.
    EXPECT_DOUBLE_EQ(run.kx->userLevelLTV(), 0.0) << "nothing before the game's frame";
    EXPECT_FALSE(store.HasKey("userLevelLTV"));
    run.Frame();
    const double revenue = admob.Profile().Of(svc::AdFormat::Rewarded).revenue;
    EXPECT_NEAR(run.kx->userLevelLTV(), revenue, 1e-9);
    // The tolerance is wider than for the total above, because the store returns a float and the
    // facade a double.
    EXPECT_NEAR(store.GetFloat("userLevelLTV"), revenue, 1e-6);
    ASSERT_TRUE(admob.WatchToEnd());
}

}  // namespace
