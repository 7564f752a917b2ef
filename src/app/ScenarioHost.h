#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace eng {
class Engine;
class ScriptablePlatform;
}  // namespace eng

namespace svc {
class EventLog;
enum class UpdateOutcome;
enum class ConsentOutcome;
enum class TrackingOutcome;
}  // namespace svc

namespace app {

// What the scenario driver and the autoplayer need from a running game, headless or not.
class ScenarioHost {
  public:
    virtual ~ScenarioHost() = default;
    [[nodiscard]] virtual eng::Engine& Engine() = 0;
    // Runs one frame of the fixed step.
    virtual void Step() = 0;
    // Ends the app as a quit would and starts it again on the same data folder.
    virtual bool Relaunch(std::string& error) = 0;
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
    virtual void SetNetwork(bool on) = 0;
    virtual void SetFocus(bool focused) = 0;
    virtual void SetClock(int64_t utcSeconds) = 0;
    // False when the clock cannot move so far (it stays where it was).
    virtual bool AdvanceClock(double seconds) = 0;
    // "gamestate", "gamemode", "level", "timescale".
    [[nodiscard]] virtual nlohmann::json State() = 0;
    [[nodiscard]] virtual bool QuitRequested() = 0;
    // What the store's update sandbox answers from the next check on (this launch and later
    // ones). False when the host has no sandbox.
    virtual bool SetUpdateOutcome(svc::UpdateOutcome) { return false; }
    // What the consent sandbox answers from the next request on (this launch and later ones);
    // false when the host has none.
    virtual bool SetConsentOutcome(svc::ConsentOutcome) { return false; }
    // The consent sandbox forgets the player's answer, so its form asks again.
    virtual bool ForgetConsent() { return false; }
    // What the tracking sandbox answers from the next request on.
    virtual bool SetTrackingOutcome(svc::TrackingOutcome) { return false; }
    // The scriptable platform, when the host runs on one.
    [[nodiscard]] virtual eng::ScriptablePlatform* Scriptable() { return nullptr; }
    // The analytics events the services received in this run; null where none are kept.
    [[nodiscard]] virtual const svc::EventLog* AnalyticsEvents() const { return nullptr; }
    // Whether a full-screen ad covers the game that the run's ads player will see out by itself
    // (the ads player is on). False when no ad covers it or a script plays the ads.
    [[nodiscard]] virtual bool AdsPlayerHasTheScreen() { return false; }
};

// The fixed step of the headless runtime.
inline constexpr float kFixedStep = 1.f / 60.f;
// The longest time a script can run in one go: its frames still fit the frame counter (an int).
inline constexpr double kMaxScriptSeconds = std::numeric_limits<int>::max() / 60.0;

// The frames of the fixed step that `seconds` make; nullopt when negative, not a number, or more
// than an int counts.
[[nodiscard]] inline std::optional<int> FramesFor(double seconds) {
    const double frames = std::round(seconds * 60.0);
    if (!(frames >= 0 && frames <= std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(frames);
}

}  // namespace app
