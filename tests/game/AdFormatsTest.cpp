// The ad formats over the sandbox networks, in process: the Karvex object as the game builds it,
// both sandboxes installed, frames stepped as the app steps them (the networks first).

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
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

#include <algorithm>
#include <memory>
#include <thread>

namespace {

using trove::Karvex;
using trove::Placeholders;
constexpr float kFrame = 1.f / 60.f;

class AdsRun {
  public:
    explicit AdsRun(int session = 1) {
        trove::KarvexLog::Restart();
        store.SetInt("SDKsessionNumber", session - 1);
        admob = std::make_unique<svc::AdmobSandbox>(svc::DefaultSandboxProfile().admob, 1);
        max = std::make_unique<svc::MaxSandbox>(svc::DefaultSandboxProfile().max, 2);
        svc::InstallAdNetworks({admob.get(), max.get()});
        eng::EngineServices services;
        services.platform = &platform;
        services.settings = &store;
        services.assetsDir = TROVE_ASSETS;
        engine = std::make_unique<eng::Engine>(services);
        engine->Scenes().Register("First", [](eng::Scene& scene, std::vector<eng::LoadStep>&) {
            trove::BuildKarvexObject(scene);
            trove::BuildAdsBridge(scene);
        });
        logFrom = eng::logging::Capture().Count();
        engine->Scenes().LoadNow("First");
        kx = Karvex::Instance();
        kx->SplashSceneName = "Splash";  // not this scene: no launch open ad
        mainThread = std::this_thread::get_id();
        Run(3.f);  // start-up, network init, first loads
    }
    ~AdsRun() {
        engine->Shutdown();
        svc::InstallAdNetworks({});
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

}  // namespace
