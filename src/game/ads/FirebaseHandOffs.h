#pragma once

#include <string_view>

namespace eng {
class Component;
}

namespace trove {

struct KarvexSettings;

// What the remote configuration hands on to the ads layer when it starts and after each fetch: the
// switches the configuration sets, the start of the open-ad logic and its 5 s back-up, the
// connectivity check, the attribution start, test mode and the interstitial gap. The facade is the
// one implementation; it owns the routine that waits for the fetch, so the hand-offs never outlive
// it. Main thread only.
class FirebaseHandOffs {
  public:
    virtual ~FirebaseHandOffs() = default;

    // The component whose routines wait for the service (the facade itself).
    [[nodiscard]] virtual eng::Component& RoutineOwner() = 0;
    // The switches copied from the "Configs" section of the current ads configuration.
    [[nodiscard]] virtual KarvexSettings& Settings() = 0;
    // Hands the start-up on after 5 s if the remote configuration has not done so by then.
    virtual void startFirebaseBackupCoroutine() = 0;
    // Hands the start-up to the open-ad logic (once per run; later calls do nothing).
    virtual void StartOpenAdLogic(std::string_view msg) = 0;
    // The connectivity check, with its dialog when the configuration enables it.
    virtual bool isInternetAvailable() = 0;
    // Starts the attribution service; `firebaseAvailable` says whether the remote service started.
    virtual void initAppsFlyer(bool firebaseAvailable) = 0;
    // Google's published test units replace the AdMob ids; ads already loaded keep theirs.
    virtual void applyTestMode() = 0;
    // Moves the time of the last full-screen ad back by `seconds`, so the first interstitial after
    // the fetch is not held back by the gap.
    virtual void moveLastAdShownTimeBack(double seconds) = 0;
};

}  // namespace trove
