// The ad formats over the sandbox networks, in process: the Karvex object as the game builds it,
// both sandboxes installed, frames stepped as the app steps them (the networks first).

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "game/ads/AdmobOpenAds.h"
#include "game/ads/InterestitialsManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/KarvexLog.h"
#include "game/ads/RVManager.h"
#include "game/scenes/Scenes.h"
#include "services/AdNetworks.h"
#include "services/AdSandboxProfile.h"
#include "services/AdmobSandbox.h"
#include "services/MaxSandbox.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace {

using trove::Karvex;
using trove::Placeholders;
constexpr float kFrame = 1.f / 60.f;

// How a run starts: its built-in ads configuration, whether its first scene is the splash (so
// that a launch open ad may come), and what the networks do before the start-up.
struct RunSetup {
    std::function<void(nlohmann::json&)> config;
    bool launch = false;
    std::function<void(svc::AdmobSandbox&, svc::MaxSandbox&)> networks;
    float startSeconds = 3.f;
};

class AdsRun {
  public:
    explicit AdsRun(int session = 1, const RunSetup& setup = {}) {
        trove::KarvexLog::Restart();
        store.SetInt("SDKsessionNumber", session - 1);
        admob = std::make_unique<svc::AdmobSandbox>(svc::DefaultSandboxProfile().admob, 1);
        max = std::make_unique<svc::MaxSandbox>(svc::DefaultSandboxProfile().max, 2);
        if (setup.networks) setup.networks(*admob, *max);
        svc::InstallAdNetworks({admob.get(), max.get()});
        eng::EngineServices services;
        services.platform = &platform;
        services.settings = &store;
        services.assetsDir = TROVE_ASSETS;
        if (setup.config) services.assetsDir = PatchedAssets(setup.config);
        engine = std::make_unique<eng::Engine>(services);
        engine->Scenes().Register("First", [](eng::Scene& scene, eng::LoadSteps&) {
            trove::BuildKarvexObject(scene);
            trove::BuildAdsBridge(scene);
        });
        for (const char* name : {"Second", "Third"})
            engine->Scenes().Register(name,
                                      [](eng::Scene& scene, eng::LoadSteps&) { scene.CreateObject("Menu"); });
        logFrom = eng::logging::Capture().Count();
        engine->Scenes().LoadNow("First");
        kx = Karvex::Instance();
        kx->SplashSceneName = "First";
        mainThread = std::this_thread::get_id();
        // Off the splash before any launch open ad has loaded, unless the run wants one.
        Frame();
        if (!setup.launch) engine->Scenes().LoadNow("Second");
        Run(setup.startSeconds);  // start-up, network init, first loads
    }
    ~AdsRun() {
        engine->Shutdown();
        svc::InstallAdNetworks({});
        if (!assets_.empty()) std::filesystem::remove_all(assets_);
    }
    // A copy of the assets' configuration folder whose ads configuration `patch` changed.
    std::string PatchedAssets(const std::function<void(nlohmann::json&)>& patch) {
        static int copies = 0;
        assets_ = std::filesystem::temp_directory_path() /
                  ("trove-ad-formats-" + std::to_string(getpid()) + "-" + std::to_string(++copies));
        std::filesystem::remove_all(assets_);
        std::filesystem::create_directories(assets_);
        std::filesystem::copy(std::filesystem::path(TROVE_ASSETS) / "config", assets_ / "config");
        std::ifstream in(assets_ / "config" / "AdsConfig.json");
        nlohmann::json config = nlohmann::json::parse(in);
        patch(config);
        std::ofstream(assets_ / "config" / "AdsConfig.json", std::ios::trunc) << config.dump(2);
        return assets_.string();
    }
    void Frame() {
        admob->Advance(kFrame);
        max->Advance(kFrame);
        engine->Frame(kFrame);
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) Frame();
    }
    [[nodiscard]] int LogCount(std::string_view text) const {
        const auto lines = eng::logging::Capture().LinesSince(logFrom);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != l.npos; }));
    }

    eng::ScriptablePlatform platform;
    eng::MemorySettingsStore store;
    std::unique_ptr<svc::AdmobSandbox> admob;
    std::unique_ptr<svc::MaxSandbox> max;
    std::unique_ptr<eng::Engine> engine;
    Karvex* kx = nullptr;
    size_t logFrom = 0;
    std::thread::id mainThread;

  private:
    std::filesystem::path assets_;
};

TEST(AdFormats, RewardedPaysOnceAndOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool watch;
        int expected;
    };
    for (const Case c : {Case{"watched to the end", true, 1}, Case{"closed early", false, 0}}) {
        AdsRun run;
        int paid = 0;
        std::thread::id paidOn;
        auto pay = [&] {
            ++paid;
            paidOn = std::this_thread::get_id();
        };
        // Two taps in one frame are one video.
        run.kx->showRewardedVideoAds(Placeholders::Default, pay);
        run.kx->showRewardedVideoAds(Placeholders::Default, pay);
        EXPECT_EQ(run.LogCount("A rewarded video is already on screen."), 1) << c.name;
        run.Run(2.f);
        ASSERT_TRUE(run.admob->FullScreen()) << c.name;
        ASSERT_TRUE(c.watch ? run.admob->WatchToEnd() : run.admob->CloseAd()) << c.name;
        // AdMob answered on its own thread; the game hears of it with the next frame.
        EXPECT_EQ(paid, 0) << c.name;
        run.Frame();
        run.Run(1.f);
        EXPECT_EQ(paid, c.expected) << c.name;
        if (paid) {
            EXPECT_EQ(paidOn, run.mainThread) << c.name;
        }
        // The next video, closed early, pays neither its own nor the earlier callback.
        run.Run(2.f);
        run.kx->showRewardedVideoAds(Placeholders::Default, pay);
        run.Run(1.f);
        ASSERT_TRUE(run.admob->CloseAd()) << c.name;
        run.Run(1.f);
        EXPECT_EQ(paid, c.expected) << c.name;
    }
}

TEST(AdFormats, NoFillTellsThePlayerAndPaysNothing) {
    AdsRun run;
    run.admob->SetFill(svc::AdFormat::Rewarded, 0);
    // The video loaded at start goes; its replacement never fills.
    int paid = 0;
    run.kx->showRewardedVideoAds(Placeholders::Default, [&] { ++paid; });
    run.Run(1.f);
    ASSERT_TRUE(run.admob->WatchToEnd());
    run.Run(3.f);
    ASSERT_EQ(paid, 1);
    run.kx->showRewardedVideoAds(Placeholders::Default, [&] { ++paid; });
    run.Run(1.f);
    EXPECT_FALSE(run.admob->FullScreen());
    EXPECT_EQ(paid, 1);
    ASSERT_FALSE(run.platform.Toasts().empty());
    EXPECT_EQ(run.platform.Toasts().back(),
              "Rewarded Videos are Not Available. Check your internet connection.");
}

TEST(AdFormats, MaxCloseCallsBackAtOnceAdmobCloseOnTheNextFrame) {
    struct Case {
        const char* name;
        Placeholders placement;  // Default shows on MAX, Menu on AdMob
        bool admob;
    };
    for (const Case c :
         {Case{"MAX", Placeholders::Default, false}, Case{"AdMob", Placeholders::Menu, true}}) {
        AdsRun run;
        int closed = 0;
        ASSERT_TRUE(run.kx->ShowInterestitialWithNoAdDelay(c.placement, [&] { ++closed; })) << c.name;
        run.Run(1.f);
        svc::AdSandboxControl& network = c.admob ? static_cast<svc::AdSandboxControl&>(*run.admob)
                                                 : static_cast<svc::AdSandboxControl&>(*run.max);
        ASSERT_TRUE(network.CloseAd()) << c.name;
        EXPECT_EQ(closed, c.admob ? 0 : 1) << c.name;
        run.Frame();
        EXPECT_EQ(closed, 1) << c.name;
    }
}

TEST(AdFormats, TheTimeGateRefusesASecondInterstitialWithinTheGap) {
    AdsRun run;
    run.kx->setadTimerInter(30);
    run.kx->setlastAdShownTime(run.kx->NowUtc() - 60);
    ASSERT_TRUE(run.kx->ShowInterestitial(Placeholders::Default));
    run.Run(1.f);
    ASSERT_TRUE(run.max->CloseAd());
    run.Run(3.f);
    run.platform.Advance(10);
    EXPECT_FALSE(run.kx->ShowInterestitial(Placeholders::Default));
    EXPECT_EQ(run.LogCount("Cannot Show Ads because of time."), 1);
    // A refused show keeps no callback that a later ad would run.
    EXPECT_FALSE(trove::InterestitialsManager::Instance()->hasClosedCallback());
}

TEST(AdFormats, SixMaxLoadFailuresWaitSixtyFourSecondsAndStayThere) {
    AdsRun run;
    auto* inter = trove::InterestitialsManager::Instance();
    ASSERT_TRUE(run.kx->ShowInterestitialWithNoAdDelay(Placeholders::Default));
    run.max->FailNext(svc::AdFormat::Interstitial, svc::SandboxStage::Load, 6);
    run.Run(1.f);
    ASSERT_TRUE(run.max->CloseAd());
    // Each retry waits 2, 4, 8, 16, 32 then 64 s; the loads answer after a second.
    run.Run(2 + 4 + 8 + 16 + 32 + 8.f);
    EXPECT_EQ(inter->getretryAttempt(), 6);
    EXPECT_DOUBLE_EQ(inter->getretryDelay(), 64.0);
    run.Run(70.f);
    EXPECT_TRUE(inter->getMaxAdAvailable());
}

TEST(AdFormats, AnExpiredInterstitialIsReplacedInsteadOfBlockingLoads) {
    AdsRun run;
    auto* inter = trove::InterestitialsManager::Instance();
    ASSERT_TRUE(inter->getMaxAdAvailable());
    run.max->Advance(4000);  // past the hour a loaded ad keeps
    EXPECT_FALSE(run.kx->isInterestitialAvailable(Placeholders::Default));
    run.Run(2.f);
    EXPECT_TRUE(run.kx->isInterestitialAvailable(Placeholders::Default));
}

TEST(AdFormats, AdsRemovedStopsBannersAndInterstitialsButNotRewarded) {
    AdsRun run;
    run.kx->removeAds();
    run.Frame();
    EXPECT_FALSE(run.kx->ShowInterestitialWithNoAdDelay(Placeholders::Default));
    run.kx->ShowBanner(Placeholders::Default, svc::kAdmobStandardBanner, svc::AdmobAdPosition::Bottom,
                       svc::MaxBannerPosition::BottomCenter);
    run.Run(2.f);
    EXPECT_TRUE(run.admob->Banners().empty());
    int paid = 0;
    run.kx->showRewardedVideoAds(Placeholders::Default, [&] { ++paid; });
    run.Run(1.f);
    ASSERT_TRUE(run.admob->WatchToEnd());
    run.Run(1.f);
    EXPECT_EQ(paid, 1);
}

TEST(AdFormats, ABannerHiddenWhileLoadingStaysHidden) {
    AdsRun run;
    run.kx->ShowBanner(Placeholders::Default, svc::kAdmobStandardBanner, svc::AdmobAdPosition::Bottom,
                       svc::MaxBannerPosition::BottomCenter);
    run.kx->hideBanner();
    run.Run(2.f);
    EXPECT_TRUE(run.admob->Banners().empty());
    EXPECT_FALSE(run.kx->getbannerBeingShown());
    run.kx->ShowBanner(Placeholders::Menu, svc::kAdmobStandardBanner, svc::AdmobAdPosition::Bottom,
                       svc::MaxBannerPosition::BottomCenter);
    run.Run(2.f);
    EXPECT_EQ(run.admob->Banners().size(), 1u);
    EXPECT_TRUE(run.kx->getbannerBeingShown());
}

TEST(AdFormats, OpenAdOnResumeWaitsThirtySecondsAfterAFullScreenAd) {
    struct Case {
        double after;
        bool shows;
    };
    for (const Case c : {Case{25, false}, Case{31, true}}) {
        AdsRun run;
        ASSERT_TRUE(run.kx->ShowInterestitialWithNoAdDelay(Placeholders::Default));
        run.Run(1.f);
        ASSERT_TRUE(run.max->CloseAd());
        // Past the open-ad pause window (15 s of game time) in both cases.
        run.Run(16.f);
        run.platform.Advance(c.after);
        run.platform.SetFocus(false);
        run.Frame();
        run.platform.SetFocus(true);
        run.Run(1.f);
        EXPECT_EQ(run.admob->FullScreen().has_value(), c.shows) << c.after;
    }
}

TEST(AdFormats, ADoubleAdFollowsTheFirstMaxInterstitialAndReloadsBothUnitsWhenItCloses) {
    AdsRun run(1, {.config = [](nlohmann::json& c) { c["LevelFailed"]["Inter"]["DoubleAds"] = true; }});
    auto* inter = trove::InterestitialsManager::Instance();
    ASSERT_TRUE(inter->getMaxAdAvailable() && inter->getDoubleAdAvailable());
    // The traversal of the configuration stops at the first placement with the double ad, so the
    // placements before it still raise their networks' flags.
    int closed = 0;
    ASSERT_TRUE(run.kx->ShowInterestitialWithNoAdDelay(Placeholders::LevelFailed, [&] { ++closed; }));
    run.Frame();
    ASSERT_TRUE(run.max->FullScreen());
    EXPECT_EQ(run.max->FullScreen()->adUnitId, "max-inter");
    ASSERT_TRUE(run.max->CloseAd());
    // The game's callback at the first close; the second unit at once, with nothing to call back.
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(run.max->FullScreen());
    EXPECT_EQ(run.max->FullScreen()->adUnitId, "max-inter-2");
    EXPECT_FALSE(inter->getMaxAdAvailable()) << "the first unit waits for the second";
    ASSERT_TRUE(run.max->CloseAd());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(run.max->FullScreen());
    run.Run(2.f);
    EXPECT_TRUE(inter->getMaxAdAvailable());
    EXPECT_TRUE(inter->getDoubleAdAvailable());
}

TEST(AdFormats, WithoutTheSecondUnitLoadedTheChainStopsAndTheFirstUnitWaitsForTheNextAsk) {
    AdsRun run(2, {.config = [](nlohmann::json& c) { c["LevelFailed"]["Inter"]["DoubleAds"] = true; }});
    auto* inter = trove::InterestitialsManager::Instance();
    // The shop's placement takes the second unit; its reload cannot fill.
    run.max->SetFill(svc::AdFormat::Interstitial, 0);
    ASSERT_TRUE(run.kx->ShowInterestitialWithNoAdDelay(Placeholders::Shop));
    run.Frame();
    ASSERT_EQ(run.max->FullScreen()->adUnitId, "max-inter-2");
    ASSERT_TRUE(run.max->CloseAd());
    run.Run(1.5f);
    ASSERT_FALSE(inter->getDoubleAdAvailable());
    ASSERT_TRUE(inter->getMaxAdAvailable());

    ASSERT_TRUE(run.kx->ShowInterestitialWithNoAdDelay(Placeholders::LevelFailed));
    run.Frame();
    ASSERT_TRUE(run.max->CloseAd());
    EXPECT_EQ(run.LogCount("Double Ad is Not Loaded."), 1);
    EXPECT_FALSE(run.max->FullScreen());
    run.max->SetFill(svc::AdFormat::Interstitial, 1);
    run.Run(1.5f);
    EXPECT_FALSE(inter->getMaxAdAvailable()) << "no reload until the next on-demand load";
    EXPECT_FALSE(run.kx->isInterestitialAvailable(Placeholders::Default));
    run.Run(1.5f);
    EXPECT_TRUE(run.kx->isInterestitialAvailable(Placeholders::Default));
}

TEST(AdFormats, NetworkThreeShowsOnlyTheSecondMaxUnitAndIgnoresTheTimeGate) {
    AdsRun run(2);
    run.kx->setadTimerInter(30);
    run.kx->setlastAdShownTime(run.kx->NowUtc());
    EXPECT_FALSE(run.kx->ShowInterestitial(Placeholders::Default)) << "the gate holds elsewhere";
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(run.kx->ShowInterestitial(Placeholders::Shop)) << i;
        run.Frame();
        ASSERT_TRUE(run.max->FullScreen()) << i;
        EXPECT_EQ(run.max->FullScreen()->adUnitId, "max-inter-2") << i;
        ASSERT_TRUE(run.max->CloseAd());
        run.Run(2.f);
    }
    // Not loaded: refused, with nothing shown in its place.
    run.max->SetFill(svc::AdFormat::Interstitial, 0);
    ASSERT_TRUE(run.kx->ShowInterestitial(Placeholders::Shop));
    run.Frame();
    ASSERT_TRUE(run.max->CloseAd());
    run.Run(2.f);
    EXPECT_FALSE(run.kx->ShowInterestitial(Placeholders::Shop));
    EXPECT_FALSE(run.max->FullScreen());
    ASSERT_FALSE(run.admob->FullScreen()) << static_cast<int>(run.admob->FullScreen()->format);
}

TEST(AdFormats, TheLaunchOpenAdShowsOverTheSplashAndItsCloseOpensTheInterstitialGate) {
    struct Case {
        const char* name;
        int network;  // OpenAd.Network
    };
    for (const Case c : {Case{"AdMob", 2}, Case{"MAX", 1}}) {
        AdsRun run(5, {.config = [&](nlohmann::json& j) { j["OpenAds"]["OpenAd"]["Network"] = c.network; },
                       .launch = true});
        svc::AdSandboxControl& network = c.network == 2 ? static_cast<svc::AdSandboxControl&>(*run.admob)
                                                        : static_cast<svc::AdSandboxControl&>(*run.max);
        ASSERT_TRUE(network.FullScreen()) << c.name;
        EXPECT_EQ(network.FullScreen()->format, svc::AdFormat::AppOpen) << c.name;
        EXPECT_EQ(run.LogCount("Session Check Matched for OpenAds. Should Show OpenAds."), 1) << c.name;
        run.kx->setadTimerInter(30);
        ASSERT_TRUE(network.CloseAd()) << c.name;
        run.Run(0.5f);
        run.platform.Advance(0.1);
        EXPECT_TRUE(run.kx->canShowInterBecauseOfTimeCheck()) << c.name;
        EXPECT_TRUE(run.kx->ShowInterestitial(Placeholders::Default)) << c.name;
    }
}

TEST(AdFormats, AFailedOrLateLaunchLoadNeverHoldsTheStartUpAndALateAdWaitsForAResume) {
    // No fill: the wait ends at once, and the failed launch keeps the launch marker, so the next
    // open ad's close (on resume) opens the interstitial gate at once.
    {
        AdsRun run(5, {.launch = true, .networks = [](svc::AdmobSandbox& admob, svc::MaxSandbox&) {
                           admob.SetFill(svc::AdFormat::AppOpen, 0);
                       }});
        EXPECT_FALSE(run.admob->FullScreen());
        EXPECT_EQ(run.LogCount("Scene Switched after Waiting for Ad."), 0);
        EXPECT_EQ(run.LogCount("Failed to load the open ad. (reason: {0}) "), 1);
        auto* open = trove::AdmobOpenAds::Instance();
        ASSERT_TRUE(open);
        EXPECT_TRUE(open->getflg_temp());
    }
    // Slower than the longest wait (10 s until a remote configuration says otherwise): the start-up
    // goes on after it, and the ad that comes once the splash is gone does not show by itself.
    {
        AdsRun run(5, {.launch = true,
                       .networks = [](svc::AdmobSandbox& admob,
                                      svc::MaxSandbox&) { admob.SetLatency(svc::AdFormat::AppOpen, 20); },
                       .startSeconds = 12.f});
        EXPECT_EQ(run.LogCount("Scene Switched after Waiting for Ad. 10S"), 1);
        run.engine->Scenes().LoadNow("Second");
        run.Run(12.f);
        EXPECT_EQ(run.LogCount("App open ad loaded."), 1);
        EXPECT_FALSE(run.admob->FullScreen());
    }
}

TEST(AdFormats, ARewardWhoseScreenWasLeftReachesNothingAndTheNextVideoPaysItsOwn) {
    AdsRun run;
    int paid = 0;
    // The game's callbacks hold their screen by handle, as the offer panels do.
    auto payTo = [&](eng::GameObject* screen) {
        return [&paid, screen = eng::Handle<eng::GameObject>(screen)] {
            if (screen.Resolve()) ++paid;
        };
    };
    eng::GameObject* menu = run.engine->Scenes().ActiveScene()->Find("Menu");
    ASSERT_TRUE(menu);
    run.kx->showRewardedVideoAds(Placeholders::Default, payTo(menu));
    run.Run(1.f);
    // Watched to the end; the screen goes before the AdMob answer reaches the game.
    ASSERT_TRUE(run.admob->WatchToEnd());
    run.engine->Scenes().LoadNow("Third");
    run.Run(1.f);
    EXPECT_EQ(paid, 0);
    run.Run(2.f);
    eng::GameObject* next = run.engine->Scenes().ActiveScene()->Find("Menu");
    ASSERT_TRUE(next);
    run.kx->showRewardedVideoAds(Placeholders::Default, payTo(next));
    run.Run(1.f);
    ASSERT_TRUE(run.admob->WatchToEnd());
    run.Run(1.f);
    EXPECT_EQ(paid, 1);
}

}  // namespace
