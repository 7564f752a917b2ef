/*
 * Runs the ad sandboxes on simulated time and checks what their callbacks report. Loads and shows
 * are only requests: the answer comes once Advance moves the sandbox, so a test asks, steps with
 * Play or Advance(0), and then reads what arrived. Advance(0) hands over a pending answer without
 * letting time pass. MAX callbacks are set per format and counted in a probe, while AdMob events
 * are set on the id that a load or a new banner view gives. The last tests need no sandbox and
 * check how profile text is parsed.
 */
#include "services/AdSandboxProfile.h"
#include "services/AdmobSandbox.h"
#include "services/MaxSandbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using svc::AdFormat;
using svc::AdId;

// Gives each format the same short latency, so that a test knows how long to step before a load
// has answered. Fill, revenue, length and expiry keep their defaults, and tests read these from
// the profile instead of repeating the numbers. The AdMob sandboxes here are built on this MAX
// section too.
svc::SandboxNetworkProfile Profile(double latency = 1.0) {
    svc::SandboxNetworkProfile p = svc::DefaultSandboxProfile().max;
    for (auto& f : p.formats) f.latency = latency;
    return p;
}

// Steps a sandbox the way the app's frames do.
void Play(svc::AdSandbox& sandbox, double seconds) {
    // Adding 0.5 rounds to the nearest frame, as the product may fall just under a whole number:
    // 0.15 s is 9 frames even if it comes out as 8.999. Zero seconds plays no frame.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) sandbox.Advance(1.0 / 60);
}

// Counts the MAX callbacks of the format it is attached to. The callbacks hold a pointer to the
// probe, so it must stay where it is for as long as the sandbox may call them.
struct MaxProbe {
    int loaded = 0, failed = 0, displayed = 0, displayFailed = 0, hidden = 0, rewards = 0, paid = 0,
        clicked = 0;
    // Shared by failed loads and failed shows, so it holds the code of whichever failed last.
    int lastError = 0;
    svc::MaxAdInfo lastPaid;
    // The counters are not split by format: attached to two formats, a probe would add their
    // events together.
    void Attach(svc::MaxSandbox& max, AdFormat format) {
        svc::MaxAdCallbacks cb;
        cb.OnAdLoadedEvent = [this](const std::string&, const svc::MaxAdInfo&) { ++loaded; };
        cb.OnAdLoadFailedEvent = [this](const std::string&, const svc::AdError& e) {
            ++failed;
            lastError = e.code;
        };
        cb.OnAdDisplayedEvent = [this](const std::string&, const svc::MaxAdInfo&) { ++displayed; };
        cb.OnAdDisplayFailedEvent = [this](const std::string&, const svc::AdError& e, const svc::MaxAdInfo&) {
            ++displayFailed;
            lastError = e.code;
        };
        cb.OnAdHiddenEvent = [this](const std::string&, const svc::MaxAdInfo&) { ++hidden; };
        cb.OnAdReceivedRewardEvent = [this](const std::string&, const svc::MaxReward&,
                                            const svc::MaxAdInfo&) { ++rewards; };
        cb.OnAdRevenuePaidEvent = [this](const std::string&, const svc::MaxAdInfo& info) {
            ++paid;
            // Copied, so that the test can read it after the callback has returned.
            lastPaid = info;
        };
        cb.OnAdClickedEvent = [this](const std::string&, const svc::MaxAdInfo&) { ++clicked; };
        max.SetCallbacks(format, cb);
    }
};

TEST(AdSandbox, FillRateDecidesHowManyLoadsFill) {
    struct Case {
        double fill;
        int minFilled, maxFilled;
    };
    // Fills outside 0 to 1 act as the nearer end: -3 fills nothing and 7 fills everything. At 0.5
    // about 100 of 200 loads fill with a standard deviation near 7, so the band of 70 to 130
    // leaves more than four deviations on either side.
    for (const Case c :
         {Case{0.0, 0, 0}, Case{1.0, 200, 200}, Case{0.5, 70, 130}, Case{-3.0, 0, 0}, Case{7.0, 200, 200}}) {
        svc::MaxSandbox max(Profile(0.1), 11);
        MaxProbe probe;
        probe.Attach(max, AdFormat::Interstitial);
        max.SetFill(AdFormat::Interstitial, c.fill);
        // Each load names a unit of its own, so none depends on the ad of another.
        for (int i = 0; i < 200; ++i) {
            max.LoadAd(AdFormat::Interstitial, "unit" + std::to_string(i));
        }
        // Twelve frames are enough only because the loads wait side by side: 200 waits of 0.1 s in
        // a row would take 20 s.
        Play(max, 0.2);
        EXPECT_GE(probe.loaded, c.minFilled) << "fill " << c.fill;
        EXPECT_LE(probe.loaded, c.maxFilled) << "fill " << c.fill;
        // Filled or not, a load answers exactly once.
        EXPECT_EQ(probe.loaded + probe.failed, 200) << "fill " << c.fill;
        if (probe.failed > 0) {
            EXPECT_EQ(probe.lastError, max.Profile().codes.noFill);
        }
    }
}

TEST(AdSandbox, LoadsAnswerAfterTheirLatency) {
    svc::MaxSandbox max(Profile(), 1);
    MaxProbe probe;
    probe.Attach(max, AdFormat::Rewarded);
    // Replaces the profile's 1 s. Had it no effect, the load would have answered before the first
    // check at 1.9 s.
    max.SetLatency(AdFormat::Rewarded, 2.0);
    max.LoadAd(AdFormat::Rewarded, "rv");
    Play(max, 1.9);
    EXPECT_EQ(probe.loaded, 0);
    EXPECT_FALSE(max.IsAdReady(AdFormat::Rewarded, "rv"));
    // Nine more frames make 123 in all, or 2.05 s, just past the latency.
    Play(max, 0.15);
    EXPECT_EQ(probe.loaded, 1);
    EXPECT_TRUE(max.IsAdReady(AdFormat::Rewarded, "rv"));
}

TEST(AdSandbox, LoadedAdsExpire) {
    svc::AdmobSandbox admob(Profile(0.5), 1);
    // Without this the callbacks come on the sandbox's own thread, while this test keeps the
    // results in plain locals.
    admob.SetRaiseAdEventsOnMainThread(true);
    AdId ad = 0;
    admob.Load(AdFormat::Interstitial, "inter", [&](AdId id, const svc::AdError*) { ad = id; });
    Play(admob, 0.6);
    // The id stays 0 until a load has filled, so this stops the test before it uses an ad that is
    // not there.
    ASSERT_NE(ad, 0u);
    EXPECT_TRUE(admob.CanShowAd(ad));
    std::string failure;
    admob.SetEvents(ad, {.failedToShow = [&](const svc::AdError& e) { failure = e.message; }});
    // The ad has already aged a little since its load answered at about 0.5 s of the 0.6 s played,
    // so one step of the full expiry takes it past the limit and not just up to it.
    admob.Advance(admob.Profile().Of(AdFormat::Interstitial).expiry);
    EXPECT_FALSE(admob.CanShowAd(ad));
    // Showing an expired ad is allowed and fails through the event, which the next Advance
    // delivers.
    admob.Show(ad);
    admob.Advance(0);
    EXPECT_NE(failure.find("expired"), std::string::npos) << failure;
}

TEST(AdSandbox, RewardedAdPaysOnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* name;
        // A member pointer lets one test body end the ad in either way.
        bool (svc::AdSandboxControl::*finish)();
        double watchFirst;  // seconds of the ad played before the action
        int rewards;
    };
    const double length = Profile().Of(AdFormat::Rewarded).length;
    // Closing pays nothing before the ad's length has been played and pays once after it. An ad
    // that has played out stays on screen until it is closed, so the last case still has something
    // to close. WatchToEnd earns the reward with no time played beforehand.
    for (const Case c : {Case{"closed at once", &svc::AdSandboxControl::CloseAd, 0, 0},
                         Case{"closed a second early", &svc::AdSandboxControl::CloseAd, length - 1, 0},
                         Case{"watched to the end", &svc::AdSandboxControl::WatchToEnd, 0, 1},
                         Case{"played out, then closed", &svc::AdSandboxControl::CloseAd, length + 1, 1}}) {
        svc::MaxSandbox max(Profile(0.1), 1);
        MaxProbe probe;
        probe.Attach(max, AdFormat::Rewarded);
        max.LoadAd(AdFormat::Rewarded, "rv");
        Play(max, 0.2);
        max.ShowAd(AdFormat::Rewarded, "rv");
        // Puts the ad on screen with no time played, so that watchFirst counts from its very
        // start.
        max.Advance(0);
        ASSERT_TRUE(max.FullScreen()) << c.name;
        Play(max, c.watchFirst);
        // True means that an ad was there to end. Reward and close are reported within this call,
        // as the counters are read with no Advance between.
        EXPECT_TRUE((max.*c.finish)()) << c.name;
        EXPECT_EQ(probe.rewards, c.rewards) << c.name;
        EXPECT_EQ(probe.hidden, 1) << c.name;
        EXPECT_FALSE(max.FullScreen()) << c.name;
        EXPECT_FALSE(max.CloseAd()) << c.name << ": nothing left to close";
        // Leaves time for a second reward to turn up, if one had been queued.
        Play(max, 1);
        EXPECT_EQ(probe.rewards, c.rewards) << c.name << ": a reward is paid once";
    }
}

TEST(AdSandbox, EveryImpressionPaysWithUnitNetworkAndFormat) {
    svc::MaxSandbox max(Profile(0.1), 1);
    MaxProbe probe;
    probe.Attach(max, AdFormat::Interstitial);
    max.LoadAd(AdFormat::Interstitial, "inter-unit");
    Play(max, 0.2);
    max.ShowAd(AdFormat::Interstitial, "inter-unit");
    // The display and its payment are both reported in this step.
    max.Advance(0);
    ASSERT_EQ(probe.paid, 1);
    EXPECT_EQ(probe.lastPaid.AdUnitIdentifier, "inter-unit");
    EXPECT_EQ(probe.lastPaid.NetworkName, "AppLovin");
    EXPECT_EQ(probe.lastPaid.AdFormat, "INTER");
    EXPECT_DOUBLE_EQ(probe.lastPaid.Revenue, max.Profile().Of(AdFormat::Interstitial).revenue);
    // The ad is used up: a second show fails.
    max.ShowAd(AdFormat::Interstitial, "inter-unit");
    max.Advance(0);
    EXPECT_EQ(probe.paid, 1);
    EXPECT_EQ(probe.displayFailed, 1);

    svc::AdmobSandbox admob(Profile(0.1), 1);
    admob.SetRaiseAdEventsOnMainThread(true);
    AdId ad = 0;
    admob.Load(AdFormat::Rewarded, "rv", [&](AdId id, const svc::AdError*) { ad = id; });
    Play(admob, 0.2);
    svc::AdmobAdValue value;
    // Set after the load, which gives the id, and before the show, whose next step reports the
    // payment.
    admob.SetEvents(ad, {.paid = [&](const svc::AdmobAdValue& v) { value = v; }});
    admob.Show(ad, [] {});
    admob.Advance(0);
    // AdMob gives the value in millionths as a whole number, where MAX gives a plain fraction: a
    // revenue of 0.005 would be 5000 here. The 0.5 rounds instead of cutting off.
    EXPECT_EQ(value.Value, static_cast<int64_t>(admob.Profile().Of(AdFormat::Rewarded).revenue * 1e6 + 0.5));
    EXPECT_EQ(value.CurrencyCode, "USD");
}

TEST(AdSandbox, FailSwitchesBreakTheNextLoadsAndShows) {
    svc::MaxSandbox max(Profile(0.1), 1);
    MaxProbe probe;
    probe.Attach(max, AdFormat::Interstitial);
    // The count is used up load by load: the first two fail and the third fills. Each load is
    // played out before the next, which keeps that order certain.
    max.FailNext(AdFormat::Interstitial, svc::SandboxStage::Load, 2);
    for (int i = 0; i < 3; ++i) {
        max.LoadAd(AdFormat::Interstitial, "inter");
        Play(max, 0.2);
    }
    EXPECT_EQ(probe.failed, 2);
    EXPECT_EQ(probe.lastError, max.Profile().codes.loadError);
    EXPECT_EQ(probe.loaded, 1);
    // With no count given, one show fails. The third load left an ad ready, so the failure comes
    // from the switch and not from a missing ad.
    max.FailNext(AdFormat::Interstitial, svc::SandboxStage::Show);
    max.ShowAd(AdFormat::Interstitial, "inter");
    max.Advance(0);
    EXPECT_EQ(probe.displayFailed, 1);
    EXPECT_EQ(probe.lastError, max.Profile().codes.showError);
    EXPECT_EQ(probe.displayed, 0);
}

TEST(AdSandbox, AdmobRaisesEventsOnItsOwnThreadUntilToldOtherwise) {
    for (const bool mainThread : {false, true}) {
        svc::AdmobSandbox admob(Profile(0.1), 1);
        if (mainThread) admob.SetRaiseAdEventsOnMainThread(true);
        // Atomic because the first round sets it from another thread. The callback stores its
        // thread id before the flag, so once the flag reads true the id can be read as well.
        std::atomic<bool> initialised{false};
        std::thread::id initThread, loadThread, closeThread;
        admob.Initialize([&] {
            initThread = std::this_thread::get_id();
            initialised = true;
        });
        admob.Advance(0);
        EXPECT_TRUE(initialised);
        AdId ad = 0;
        admob.Load(AdFormat::Interstitial, "inter", [&](AdId id, const svc::AdError*) {
            ad = id;
            loadThread = std::this_thread::get_id();
        });
        Play(admob, 0.2);
        ASSERT_NE(ad, 0u);
        std::atomic<int> closed{0};
        admob.SetEvents(ad, {.closed = [&] {
                            closeThread = std::this_thread::get_id();
                            ++closed;
                        }});
        admob.Show(ad);
        admob.Advance(0);
        // On its own thread the sandbox has delivered the close by the time this returns, so that
        // round needs no further step.
        ASSERT_TRUE(admob.CloseAd());
        if (mainThread) {
            // The main-thread dispatcher hands it over with the next frame.
            EXPECT_EQ(closed, 0);
            admob.Advance(1.0 / 60);
        }
        EXPECT_EQ(closed, 1);
        const auto main = std::this_thread::get_id();
        // An id that was never set also differs from the main thread's, so these comparisons mean
        // something only because the checks above proved that each callback ran.
        EXPECT_EQ(initThread == main, mainThread);
        EXPECT_EQ(loadThread == main, mainThread);
        EXPECT_EQ(closeThread == main, mainThread);
    }
}

TEST(AdSandbox, MaxClosesAtOnceOnTheMainThread) {
    svc::MaxSandbox max(Profile(0.1), 1);
    MaxProbe probe;
    probe.Attach(max, AdFormat::Interstitial);
    max.LoadAd(AdFormat::Interstitial, "inter");
    Play(max, 0.2);
    max.ShowAd(AdFormat::Interstitial, "inter");
    EXPECT_EQ(probe.displayed, 0) << "a show answers with the next frame";
    max.Advance(0);
    EXPECT_EQ(probe.displayed, 1);
    // Clicks and closes are reported inside the call, unlike the show, which had to wait for
    // Advance.
    EXPECT_TRUE(max.Click());
    EXPECT_EQ(probe.clicked, 1);
    EXPECT_TRUE(max.CloseAd());
    EXPECT_EQ(probe.hidden, 1) << "the close is reported during the close";
}

TEST(AdSandbox, BannersLoadPayShowHideAndTakeClicks) {
    svc::AdmobSandbox admob(Profile(0.5), 1);
    admob.SetRaiseAdEventsOnMainThread(true);
    const AdId view = admob.CreateBannerView(AdFormat::Banner, "banner", svc::kAdmobStandardBanner,
                                             svc::AdmobAdPosition::Bottom, "bottom");
    int loaded = 0, paid = 0, opened = 0;
    // The view has its id from its creation, so its events can be set before any load. Designated
    // initializers must follow the order in which the fields are declared.
    admob.SetEvents(view, {.loaded = [&] { ++loaded; },
                           .opened = [&] { ++opened; },
                           .paid = [&](const svc::AdmobAdValue&) { ++paid; }});
    // Twice the latency: a load started by the creation itself would have answered by now.
    Play(admob, 1);
    EXPECT_EQ(loaded, 0) << "a view loads only when asked";
    admob.LoadBanner(view);
    Play(admob, 0.6);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(paid, 1);
    // No show call was made: an AdMob view is on screen as soon as it has loaded.
    ASSERT_EQ(admob.Banners().size(), 1u);
    EXPECT_EQ(admob.Banners()[0].position, static_cast<int>(svc::AdmobAdPosition::Bottom));
    EXPECT_EQ(admob.CollapsibleOf(view), "bottom");
    EXPECT_TRUE(admob.Click());
    admob.Advance(0);
    EXPECT_EQ(opened, 1);
    admob.HideBanner(view);
    EXPECT_TRUE(admob.Banners().empty());
    // A hidden banner takes no click, so there is nothing left to hit.
    EXPECT_FALSE(admob.Click());

    svc::MaxSandbox max(Profile(0.5), 1);
    MaxProbe probe;
    probe.Attach(max, AdFormat::MRec);
    // Creating a MAX view starts its load as well, so no load call follows.
    max.CreateBanner(AdFormat::MRec, "mrec", svc::MaxBannerPosition::BottomLeft);
    Play(max, 0.6);
    EXPECT_EQ(probe.loaded, 1);
    EXPECT_TRUE(max.Banners().empty()) << "a MAX view shows when told to";
    max.ShowBanner("mrec");
    ASSERT_EQ(max.Banners().size(), 1u);
    EXPECT_EQ(max.Banners()[0].width, 300);
    max.DestroyBanner("mrec");
    EXPECT_TRUE(max.Banners().empty());
}

TEST(AdSandboxProfile, NonsenseValuesAreLoggedAndClamped) {
    struct Case {
        const char* text;
        double fill, latency, revenue;
        bool warns;
    };
    // The fallback for values that cannot be used. Numbers out of range are clamped instead: a
    // latency of -4 becomes 0 and 1e308 becomes 120, while a fill of "half" gives the default.
    const svc::SandboxFormatProfile d = svc::DefaultSandboxProfile().max.Of(AdFormat::Interstitial);
    for (const Case c : {
             Case{R"({"max":{"formats":{"inter":{"fill":0.25,"latency":3,"revenue":0.5}}}})", 0.25, 3, 0.5,
                  false},
             Case{R"({"max":{"formats":{"inter":{"fill":9,"latency":-4,"revenue":-1}}}})", 1, 0, 0, true},
             Case{R"({"max":{"formats":{"inter":{"fill":"half","latency":1e308,"revenue":1e9}}}})", d.fill,
                  120, 100, true},
             Case{R"({"max":{"formats":{"inter":[1,2],"nope":{}}}})", d.fill, d.latency, d.revenue, true},
             Case{R"({"max":7})", d.fill, d.latency, d.revenue, true},
             Case{R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])", d.fill, d.latency,
                  d.revenue, true},
             Case{R"({"max":{"formats":{"inter":{"fill":0.5)", d.fill, d.latency, d.revenue, true},
             Case{"", d.fill, d.latency, d.revenue, true},
         }) {
        std::vector<std::string> warnings;
        // Parsing always yields a usable profile. Text that is cut short or nested too deeply
        // leaves the defaults and adds a warning.
        const svc::SandboxProfile p = svc::ParseSandboxProfile(c.text, warnings);
        const auto& f = p.max.Of(AdFormat::Interstitial);
        EXPECT_DOUBLE_EQ(f.fill, c.fill) << c.text;
        EXPECT_DOUBLE_EQ(f.latency, c.latency) << c.text;
        EXPECT_DOUBLE_EQ(f.revenue, c.revenue) << c.text;
        EXPECT_EQ(!warnings.empty(), c.warns) << c.text;
    }
}

TEST(AdSandboxProfile, TheShippedProfileReadsWithoutWarnings) {
    std::ifstream file(std::string(TROVE_ASSETS) + "/config/AdsSandbox.json");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> warnings;
    const svc::SandboxProfile p = svc::ParseSandboxProfile(text.str(), warnings);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(p.max.sourceName, "AppLovin");
    EXPECT_EQ(p.admob.codes.noFill, 3);
}

}  // namespace
