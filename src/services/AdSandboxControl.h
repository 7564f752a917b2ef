#pragma once

#include "services/AdNetwork.h"

#include <optional>
#include <string>
#include <vector>

namespace svc {

// The full-screen ad a sandbox has on screen, for whoever draws it and for the driver.
struct SandboxFullScreen {
    std::string network;  // "AdMob" or "MAX"
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    double elapsed = 0;     // seconds shown so far
    double length = 0;      // seconds it plays; a rewarded ad pays when elapsed reaches it
    double closeAfter = 0;  // seconds before its close button appears
    bool rewardEarned = false;
};

// A banner or MRec a sandbox shows. `position` is the network's own position value.
struct SandboxBanner {
    std::string network;
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    int position = 0;
    int width = 0, height = 0;  // density-independent pixels
};

// What a failure switch breaks.
enum class SandboxStage { Load, Show };

// How a test, the scenario driver or the drawn ad changes what a sandbox network does. Main thread.
class AdSandboxControl {
  public:
    virtual ~AdSandboxControl() = default;
    // Share of loads of `format` that fill, 0..1; a value outside is clamped, with a log line.
    virtual void SetFill(AdFormat format, double rate) = 0;
    // Seconds from a load request of `format` to its answer; clamped to 0..kMaxLatency.
    virtual void SetLatency(AdFormat format, double seconds) = 0;
    // The next `count` loads or shows of `format` fail with the profile's error code.
    virtual void FailNext(AdFormat format, SandboxStage stage, int count = 1) = 0;
    // Closes the full-screen ad on screen (a rewarded ad closed early pays nothing). False: none.
    virtual bool CloseAd() = 0;
    // Plays the full-screen ad on screen to its end (a rewarded ad pays) and closes it. False: none.
    virtual bool WatchToEnd() = 0;
    // Clicks the full-screen ad on screen, or else the banner or MRec shown last. False: none.
    virtual bool Click() = 0;

    [[nodiscard]] virtual std::optional<SandboxFullScreen> FullScreen() const = 0;
    [[nodiscard]] virtual std::vector<SandboxBanner> Banners() const = 0;
    // Network name as the commands take it: "admob" or "max".
    [[nodiscard]] virtual std::string_view Key() const = 0;
};

inline constexpr double kMaxLatency = 120.0;

}  // namespace svc
