#pragma once

#include "services/Consent.h"
#include "services/StandInSheet.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}

namespace svc {

// What the consent service does in the sandbox.
enum class ConsentOutcome {
    Required,     // the form is drawn until the player answers; the answer is remembered
    NotRequired,  // no form; ads may be requested
    UpdateError,  // the consent information cannot be updated
    FormError,    // the form is required but cannot be loaded
};
[[nodiscard]] std::string_view ConsentOutcomeName(ConsentOutcome outcome);
[[nodiscard]] std::optional<ConsentOutcome> ConsentOutcomeNamed(std::string_view name);

// What the tracking prompt does in the sandbox: no prompt on this platform (status 100), a fixed
// status, or the prompt drawn for the player to answer.
enum class TrackingOutcome { None, Ask, Authorized, Denied, Restricted, NotDetermined };
[[nodiscard]] std::string_view TrackingOutcomeName(TrackingOutcome outcome);
[[nodiscard]] std::optional<TrackingOutcome> TrackingOutcomeNamed(std::string_view name);

// The "consent" and "tracking" sections of the sandbox profile:
// {"consent": {"outcome": NAME}, "tracking": {"outcome": NAME}}. Missing parts keep their defaults
// (not required, no prompt); anything unreadable is a line in `warnings` and the default.
struct ConsentProfile {
    ConsentOutcome consent = ConsentOutcome::NotRequired;
    TrackingOutcome tracking = TrackingOutcome::None;
};
[[nodiscard]] ConsentProfile ParseConsentProfile(std::string_view text, std::vector<std::string>& warnings);

// The consent service on a machine without it. The form is a sheet drawn over the game with
// "Consent" and "Do not consent"; the answer is kept in `memoryFile` (outside the saved settings,
// as the real service keeps its own), so a later launch does not ask again.
class ConsentSandbox final : public ConsentInformation {
  public:
    ConsentSandbox(eng::Engine& engine, ConsentOutcome outcome, std::string memoryFile);
    ~ConsentSandbox() override;

    void SetOutcome(ConsentOutcome outcome) { outcome_ = outcome; }
    [[nodiscard]] ConsentOutcome Outcome() const { return outcome_; }
    // Forgets the remembered answer (the player reset the privacy choices).
    void Forget();
    [[nodiscard]] bool FormShowing() const { return sheet_ != nullptr; }

    void Update(const ConsentRequestParameters& request, Done done) override;
    void LoadAndShowConsentFormIfRequired(Done done) override;
    [[nodiscard]] bool CanRequestAds() const override;
    [[nodiscard]] ConsentStatus Status() const override { return status_; }

  private:
    void Answer(bool consent);
    [[nodiscard]] std::optional<bool> Remembered() const;

    eng::Engine& engine_;
    ConsentOutcome outcome_;
    std::string memoryFile_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool consented_ = false;
    std::unique_ptr<StandInSheet> sheet_;
    Done formDone_;
};

// The tracking prompt on a machine without it: a sheet with "Allow" (3) and "Ask App Not to Track"
// (2) when it asks; otherwise the profile's status at once.
class TrackingSandbox final : public TrackingAuthorization {
  public:
    TrackingSandbox(eng::Engine& engine, TrackingOutcome outcome) : engine_(engine), outcome_(outcome) {}
    ~TrackingSandbox() override;

    void SetOutcome(TrackingOutcome outcome) { outcome_ = outcome; }
    [[nodiscard]] bool PromptShowing() const { return sheet_ != nullptr; }

    [[nodiscard]] bool WillPrompt() const override { return outcome_ == TrackingOutcome::Ask; }
    void RequestAuthorization(std::function<void(int status)> done) override;

  private:
    void Answer(int status);

    eng::Engine& engine_;
    TrackingOutcome outcome_;
    std::unique_ptr<StandInSheet> sheet_;
    std::function<void(int)> done_;
};

}  // namespace svc
