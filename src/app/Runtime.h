#pragma once

#include "app/ScenarioHost.h"
#include "app/StoreStandIns.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Platform.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace eng {
class Engine;
class FontService;
class ScriptablePlatform;
class SqliteSettingsStore;
}  // namespace eng

namespace backend {
class HeadlessRenderer;
}

namespace svc {
class AnalyticsServices;
class EventLog;
class HttpRemoteConfig;
}  // namespace svc

namespace app {

class AdsSandboxes;
class AdsOverlay;
class ConsentStandIns;

struct RuntimeOptions {
    std::string dataDir;
    std::string assetsDir;
    uint32_t seed = 0;
    bool headless = true;
    std::string screenshotDir;  // a picture of every screen passed, when set
    std::string firstScene;     // the scene to start in; the splash when empty
};

// One run of the game: services, engine, scenes. Headless it steps a fixed 1/60 s clock and renders
// off screen on demand; the window app drives the same engine from the SDL loop.
class Runtime final : public ScenarioHost {
  public:
    // Null with `error` set when the data folder or the store cannot be used.
    [[nodiscard]] static std::unique_ptr<Runtime> Create(const RuntimeOptions& options, std::string& error,
                                                         std::unique_ptr<eng::Platform> platform = nullptr,
                                                         std::unique_ptr<eng::AudioDevice> audio = nullptr);
    ~Runtime() override;

    eng::Engine& Engine() override { return *engine_; }
    void Step() override;
    bool Relaunch(std::string& error) override;
    bool Screenshot(const std::string& path, std::string& error) override;
    void SetNetwork(bool on) override;
    void SetFocus(bool focused) override;
    void SetClock(int64_t utcSeconds) override;
    bool AdvanceClock(double seconds) override;
    nlohmann::json State() override;
    bool QuitRequested() override;
    bool SetUpdateOutcome(svc::UpdateOutcome outcome) override;
    bool SetConsentOutcome(svc::ConsentOutcome outcome) override;
    bool ForgetConsent() override;
    bool SetTrackingOutcome(svc::TrackingOutcome outcome) override;
    eng::ScriptablePlatform* Scriptable() override { return scriptable_; }
    // True once, after an installed update asked for the app to restart. Headless runs restart at
    // the next step by themselves; the window app ends.
    [[nodiscard]] bool TakeRestartRequest() { return std::exchange(restartRequested_, false); }
    [[nodiscard]] const svc::EventLog* AnalyticsEvents() const override { return events_.get(); }
    // Returns once every event so far is in its file (or dropped).
    void FlushAnalytics();
    bool AdsPlayerHasTheScreen() override;

    [[nodiscard]] eng::Platform& GetPlatform() { return *platform_; }
    // The sandbox ad networks of the current launch (a relaunch makes new ones).
    [[nodiscard]] AdsSandboxes* Ads() { return ads_.get(); }
    // What the sandboxes draw over the game (the ad on screen, banners, toasts) and its ads player.
    [[nodiscard]] AdsOverlay* Overlay() { return overlay_.get(); }
    // Every launch plays its full-screen ads as a patient player would (for --autoplay and scripts).
    void SetAdsPlayer(bool on);
    // Runs the ad networks by the real time since the last call (the window's frames).
    void StepAdsByWallClock();
    [[nodiscard]] eng::FontService* Fonts() { return fonts_.get(); }
    [[nodiscard]] const RuntimeOptions& Options() const { return options_; }
    // Writes a screenshot into the screenshot folder when the screen changed (scene or panel).
    void NoteScreen(const std::string& label);

  private:
    explicit Runtime(RuntimeOptions options);
    bool Launch(std::string& error);
    void Stop();
    void StartAnalytics();
    void StopAnalytics();

    RuntimeOptions options_;
    std::unique_ptr<eng::Platform> platform_;
    eng::ScriptablePlatform* scriptable_ = nullptr;
    std::unique_ptr<eng::FontService> fonts_;
    std::unique_ptr<eng::AudioDevice> audio_;
    std::unique_ptr<eng::SqliteSettingsStore> store_;
    std::unique_ptr<AdsSandboxes> ads_;
    std::unique_ptr<AdsOverlay> overlay_;
    bool adsPlayer_ = false;
    double lastAdsStep_ = -1;
    std::unique_ptr<eng::Engine> engine_;
    // Built after the engine (it reads its address through it), gone after the engine's shutdown.
    std::unique_ptr<svc::HttpRemoteConfig> remoteConfig_;
    std::unique_ptr<StoreStandIns> stores_;
    std::optional<svc::UpdateOutcome> updateOutcome_;
    std::unique_ptr<ConsentStandIns> consent_;
    std::optional<svc::ConsentOutcome> consentOutcome_;
    std::optional<svc::TrackingOutcome> trackingOutcome_;
    bool restartRequested_ = false;
    std::unique_ptr<backend::HeadlessRenderer> renderer_;
    // The analytics services' stand-ins: one per launch, like the SDKs of a process; the events
    // they received stay in events_ across a relaunch.
    std::unique_ptr<svc::EventLog> events_;
    std::unique_ptr<svc::AnalyticsServices> analytics_;
    int screenshotCount_ = 0;
    // The data folder's lock file, held for the life of the runtime; negative when none is held.
    int dataLock_ = -1;
};

// The desktop's per-user data folder for Trove ($XDG_DATA_HOME/trove or ~/.local/share/trove).
[[nodiscard]] std::string DefaultDataDir();

}  // namespace app
