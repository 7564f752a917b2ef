#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/ads/KarvexSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace svc {
class AppUpdateRequest;
}

namespace trove {

// The three app services the ads layer runs for the game: the connectivity check that can hold the
// game behind the no-internet dialog, the flexible store update started at init, and the rule that
// decides when the player is asked for a rating. It sits on the ads layer's object, which survives
// scene changes, with the two dialogs under it. Main thread only.
class KarvexServices final : public eng::Component {
    TROVE_COMPONENT(KarvexServices)

  public:
    static inline KarvexServices* instance = nullptr;

    // The saved key of a player who rated in the game.
    static constexpr const char* kUserHasReviewedKey = "userhasreviewed";
    static constexpr const char* kNoInternetCheckKey = "EnableNoInternetCheck";
    // How slow the game runs while the no-internet dialog is up.
    static constexpr float kNoInternetTimeScale = 0.1f;

    // The switches this reads: the facade's when it has handed them over, else our own copy of
    // the built-in configuration's.
    KarvexSettings* settings = nullptr;
    eng::Handle<eng::GameObject> NoInternetDialog;
    eng::Handle<eng::GameObject> RateUsDialog;
    // The canvas the two dialogs are drawn on; it survives scene changes with us.
    eng::Handle<eng::GameObject> dialogCanvas;
    // Open-ad pause window of the facade, around the store's own screens; empty without open ads.
    std::function<void()> pauseOpenAdsTemporarily;
    std::function<void()> enableOpenAdsWhichWereTemporarilyPaused;

    // Reachable: true. Unreachable: "NoInternetConnection" once a run; with the check enabled the
    // dialog opens, the game runs at a tenth of its speed, and the answer is false.
    [[nodiscard]] bool isInternetAvailable();
    // Normal speed again and the dialog hidden.
    void disableNoInternetDialog();
    // The flexible update, when EnableForceUpdate is on. Once a run.
    void startCheckingForAnUpdate();
    // True when a rating dialog (ours or the store's) was opened for `currentGameLevel`.
    bool ShowRateUsDialog(int currentGameLevel);
    void setUserReviewValue(int value);
    [[nodiscard]] int getUserReviewValue() const;
    // The store's review on the next frame.
    void openReviewDialogByGoogle() { openStoreReview_ = true; }

    // The ads layer's log and analytics, as the game's dialogs reach them.
    void log(std::string_view msg) const;
    void logEvent(std::string_view eventName) const;

    [[nodiscard]] const KarvexSettings& Settings() const { return *settings; }
    [[nodiscard]] bool UpdateRunning() const { return updating_; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void StartServices();
    eng::Routine CheckForUpdate();
    [[nodiscard]] KarvexSettings& S() { return *settings; }

    KarvexSettings ownSettings_;
    bool noInternetEventSent_ = false;
    bool openStoreReview_ = false;
    bool updateStarted_ = false;
    bool updating_ = false;
    bool startUpCheckDue_ = false;
    bool startUpChecked_ = false;
    bool started_ = false;
    uint64_t sceneLoadedId_ = 0;
};

}  // namespace trove
