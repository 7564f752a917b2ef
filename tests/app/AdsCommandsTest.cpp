/*
 * Drives the ad sandboxes through their text commands and checks the answer's status together with
 * the state the command should have changed. The tests then play ads on the Max sandbox by
 * loading, stepping time and showing, and the overlay test also ticks an overlay that watches the
 * same sandboxes. Time passes only through Step and Tick, so each test decides exactly how far a
 * load or an ad has come.
 */
#include "app/AdsCommands.h"
#include "app/AdsOverlay.h"
#include "app/AdsSandboxes.h"
#include "engine/platform/ScriptablePlatform.h"
#include "services/AdNetworks.h"
#include "services/AdmobSandbox.h"
#include "services/MaxSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Status = app::AdsCommandAnswer::Status;

// Splits at single spaces: "fill max inter" gives three words and an empty line gives none. Two
// spaces in a row would give an empty word between them.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = line.find(' ', at);
        out.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

TEST(AdsCommands, BadCommandsAreUsageErrors) {
    app::AdsSandboxes sandboxes(TROVE_ASSETS, 1);
    for (const char* line :
         {"", "fly", "fill max inter", "fill max inter half", "fill nowhere inter 1", "fill max poster 1",
          "latency max inter 1 2", "fail max inter crash", "fail max inter load -1",
          "fail max inter load 1.5", "close now", "fill max inter nan"}) {
        EXPECT_EQ(app::RunAdsCommand(&sandboxes, Words(line)).status, Status::Usage) << line;
    }
    // The command itself is well formed here, so the answer is Failed and not Usage: there are no
    // sandboxes to carry it out.
    EXPECT_EQ(app::RunAdsCommand(nullptr, Words("close")).status, Status::Failed);
}

TEST(AdsCommands, CommandsChangeTheSandboxes) {
    app::AdsSandboxes sandboxes(TROVE_ASSETS, 1);
    EXPECT_EQ(svc::CurrentAdNetworks().max, &sandboxes.Max()) << "installed for the game";
    EXPECT_EQ(app::RunAdsCommand(&sandboxes, Words("fill max inter 0.25")).status, Status::Ok);
    EXPECT_DOUBLE_EQ(sandboxes.Max().Profile().Of(svc::AdFormat::Interstitial).fill, 0.25);
    EXPECT_EQ(app::RunAdsCommand(&sandboxes, Words("fill max inter 4")).status, Status::Ok);
    EXPECT_DOUBLE_EQ(sandboxes.Max().Profile().Of(svc::AdFormat::Interstitial).fill, 1.0) << "clamped";
    EXPECT_EQ(app::RunAdsCommand(&sandboxes, Words("latency admob rewarded 3")).status, Status::Ok);
    EXPECT_DOUBLE_EQ(sandboxes.Admob().Profile().Of(svc::AdFormat::Rewarded).latency, 3.0);

    // Nothing on screen: the on-screen commands fail.
    for (const char* line : {"close", "watch-to-end", "click"})
        EXPECT_EQ(app::RunAdsCommand(&sandboxes, Words(line)).status, Status::Failed) << line;

    int failed = 0;
    svc::MaxAdCallbacks cb;
    cb.OnAdLoadFailedEvent = [&](const std::string&, const svc::AdError&) { ++failed; };
    sandboxes.Max().SetCallbacks(svc::AdFormat::Interstitial, cb);
    EXPECT_EQ(app::RunAdsCommand(&sandboxes, Words("fail max inter load 2")).status, Status::Ok);
    // Each pass gives a load 120 steps of 1/60, two seconds, to end. The first two loads use up
    // the ordered failures. The third succeeds, since the clamped fill above is still 1, and
    // leaves the ad that is shown next.
    for (int i = 0; i < 3; ++i) {
        sandboxes.Max().LoadAd(svc::AdFormat::Interstitial, "u");
        for (int f = 0; f < 120; ++f) sandboxes.Step(1.0 / 60);
    }
    EXPECT_EQ(failed, 2);
    sandboxes.Max().ShowAd(svc::AdFormat::Interstitial, "u");
    sandboxes.Step(0);
    EXPECT_EQ(app::RunAdsCommand(&sandboxes, Words("click")).status, Status::Ok);
    EXPECT_EQ(app::RunAdsCommand(&sandboxes, Words("close")).status, Status::Ok);
    EXPECT_FALSE(sandboxes.Max().FullScreen());
}

TEST(AdsOverlay, ARewardedAdTellsTheRewardAskedForWithItAndNoOtherAdInheritsIt) {
    app::AdsSandboxes sandboxes(TROVE_ASSETS, 1);
    eng::ScriptablePlatform platform;
    app::AdsOverlay overlay(sandboxes, platform);
    std::vector<std::string> asks;  // what the game names, one per ad that comes
    // Each call uses up one name. An overlay that asked again on its second tick would get an
    // empty string and lose "1 Compass".
    overlay.SetRewardText([&] {
        std::string next = asks.empty() ? std::string() : asks.front();
        if (!asks.empty()) asks.erase(asks.begin());
        return next;
    });
    auto show = [&](svc::AdFormat format, const char* unit) {
        sandboxes.Max().LoadAd(format, unit);
        sandboxes.Step(3);
        sandboxes.Max().ShowAd(format, unit);
        // The step passes no time, so the ad is still at its start when the overlay's tick first
        // sees it.
        sandboxes.Step(0);
        overlay.Tick(1.f / 60);
    };
    asks = {"1 Compass"};
    show(svc::AdFormat::Rewarded, "rv");
    EXPECT_EQ(overlay.RewardOnScreen(), "1 Compass");
    overlay.Tick(1.f / 60);
    EXPECT_EQ(overlay.RewardOnScreen(), "1 Compass") << "asked once, kept while it plays";
    ASSERT_TRUE(sandboxes.Max().CloseAd());
    overlay.Tick(1.f / 60);
    EXPECT_EQ(overlay.RewardOnScreen(), "");
    // An interstitial pays nothing; a rewarded ad nobody named tells no reward.
    asks = {"1 Magnifier"};
    show(svc::AdFormat::Interstitial, "inter");
    EXPECT_EQ(overlay.RewardOnScreen(), "");
    // No overlay tick runs between this close and the next ad, so the overlay has to tell the two
    // ads apart without ever seeing an empty screen.
    ASSERT_TRUE(sandboxes.Max().CloseAd());
    show(svc::AdFormat::Rewarded, "rv");
    // The interstitial's arrival used up "1 Magnifier", though it shows no reward. Had the name
    // stayed queued or been remembered, it would turn up here.
    EXPECT_EQ(overlay.RewardOnScreen(), "");
}

}  // namespace
