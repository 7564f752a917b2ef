#pragma once

#include <functional>
#include <optional>
#include <string>

namespace svc {

// Why the consent service could not answer or could not show its form.
struct FormError {
    int errorCode = 0;
    std::string message;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// The consent service as the ads layer sees it: the consent information is updated once a launch,
// then its form is loaded and shown when the player has to answer. Answers come on the main thread,
// at once or after the player's answer. Main thread only.
class ConsentInformation {
  public:
    using Done = std::function<void(const std::optional<FormError>& error)>;
    virtual ~ConsentInformation() = default;

    virtual void Update(const ConsentRequestParameters& request, Done done) = 0;
    // Shows the form when the consent status requires it, else answers at once.
    virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
    // Ads may be requested: consent obtained or not required.
    [[nodiscard]] virtual bool CanRequestAds() const = 0;
    [[nodiscard]] virtual ConsentStatus Status() const = 0;
};

// The service the app installed, or null when there is none. Main thread only.
[[nodiscard]] ConsentInformation* CurrentConsent();
// Installs `service` (not owned; it must outlive its installation); null removes it.
void InstallConsent(ConsentInformation* service);

// The platform's app-tracking authorisation: a status once asked. 0 not determined, 1 restricted,
// 2 denied, 3 authorised; kNoTrackingPrompt where the platform has no such prompt.
class TrackingAuthorization {
  public:
    static constexpr int kNoTrackingPrompt = 100;
    virtual ~TrackingAuthorization() = default;
    // True when a request puts the system's prompt on screen (the game shows its pre-prompt first).
    [[nodiscard]] virtual bool WillPrompt() const = 0;
    // Answers once, on the main thread: at once, or when the player has chosen.
    virtual void RequestAuthorization(std::function<void(int status)> done) = 0;
};

[[nodiscard]] TrackingAuthorization* CurrentTracking();
void InstallTracking(TrackingAuthorization* service);

}  // namespace svc
