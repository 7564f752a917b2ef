#include "game/ads/KarvexServices.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/GooglePlayReviewManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/KarvexLog.h"
#include "game/ads/PlaceholderReader.h"
#include "services/Analytics.h"
#include "services/AppUpdate.h"
#include "services/Consent.h"

#include <memory>
#include <string>

namespace trove {

namespace {
constexpr const char* kMainScene = "GamePlay";

const char* Bool(bool b) {
    return b ? "True" : "False";
}
}  // namespace

void KarvexServices::Awake() {
    if (instance && instance != this) {
        if (eng::GameObject* canvas = dialogCanvas.Resolve()) GetScene().Destroy(*canvas);
        GetScene().Destroy(GetGameObject());
        return;
    }
    instance = this;
    GetEngine().Scenes().DontDestroyOnLoad(GetGameObject());
    if (eng::GameObject* canvas = dialogCanvas.Resolve()) GetEngine().Scenes().DontDestroyOnLoad(*canvas);
}

void KarvexServices::OnDestroy() {
    if (sceneLoadedId_) GetEngine().Scenes().sceneLoaded.Remove(std::exchange(sceneLoadedId_, 0));
    if (instance == this) {
        instance = nullptr;
        // A dialog that goes with us must not leave the game slowed.
        if (GetEngine().GetTime().TimeScale() == kNoInternetTimeScale)
            GetEngine().GetTime().SetTimeScale(1.f);
    }
}

void KarvexServices::Start() {
    if (instance != this) return;
    if (settings) {
        // The facade's switches: its own start, in this same first frame, puts its start values
        // in; the services begin on the next frame with them.
        StartCoroutine([](KarvexServices* self) -> eng::Routine {
            co_await eng::NextFrame();
            self->StartServices();
        }(this));
        return;
    }
    StartServices();
}

void KarvexServices::StartServices() {
    if (!settings) {
        // No facade handed its switches over: the built-in configuration's, then the values the
        // layer starts a run with until the remote document arrives.
        PlaceholderReader::Instance().getfromFile(GetEngine().GetResources(), ownSettings_);
        ownSettings_.EnableNoInternetCheck = false;
        ownSettings_.UserReviewLevelNo = 3;
        ownSettings_.EnableForceUpdate = true;
        settings = &ownSettings_;
        // At init the check follows what the last fetch saved.
        S().EnableNoInternetCheck = GetEngine().Settings().GetInt(kNoInternetCheckKey, 0) == 1;
        log(std::string("Internet Check Value is ") + Bool(S().EnableNoInternetCheck));
    }
    started_ = true;
    if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance()) {
        review->EnableInAppReview = S().EnableInAppReview;
        review->loadData();
    }
    if (S().EnableForceUpdate)
        startCheckingForAnUpdate();
    else
        log("App Update is Disabled.");
    // The start-up ends when the main scene comes up; the check then runs once, on its first frame
    // (after the scene's own start, which sets the clock), so the dialog can stand over it.
    sceneLoadedId_ = GetEngine().Scenes().sceneLoaded.Add([this](eng::Scene& scene) {
        if (!startUpChecked_ && scene.Name() == kMainScene) startUpCheckDue_ = true;
    });
}

void KarvexServices::Update() {
    if (instance != this) return;
    // The review switch follows the configuration, which a fetch may change.
    if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance();
        review && started_ && review->EnableInAppReview != S().EnableInAppReview) {
        review->EnableInAppReview = S().EnableInAppReview;
        review->loadData();
    }
    if (std::exchange(startUpCheckDue_, false)) {
        startUpChecked_ = true;
        (void)isInternetAvailable();
    }
    if (std::exchange(openStoreReview_, false)) {
        if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance())
            (void)review->ShowRateUsDialog();
        else
            log("Store review asked for, but there is no review manager.");
    }
}

void KarvexServices::log(std::string_view msg) const {
    KarvexLog::log(msg);
}

void KarvexServices::logEvent(std::string_view eventName) const {
    svc::CurrentAnalytics().LogEvent(eventName);
}

// --- Connectivity ----------------------------------------------------------------------------

bool KarvexServices::isInternetAvailable() {
    if (GetEngine().GetPlatform().InternetReachability() != eng::Reachability::NotReachable) {
        log("Network Aavailable.");
        return true;
    }
    if (!noInternetEventSent_) {
        noInternetEventSent_ = true;
        logEvent("NoInternetConnection");
    }
    if (S().EnableNoInternetCheck) {
        if (eng::GameObject* dialog = NoInternetDialog.Resolve()) dialog->SetActive(true);
        GetEngine().GetTime().SetTimeScale(kNoInternetTimeScale);
        log("No Internet: the no-internet dialog is up and the game runs at a tenth of its speed.");
        return false;
    }
    log("No Internet, but the no-internet dialog is disabled.");
    return true;
}

void KarvexServices::disableNoInternetDialog() {
    GetEngine().GetTime().SetTimeScale(1.f);
    if (eng::GameObject* dialog = NoInternetDialog.Resolve()) dialog->SetActive(false);
}

// --- App update ------------------------------------------------------------------------------

void KarvexServices::startCheckingForAnUpdate() {
    if (updateStarted_) return;
    updateStarted_ = true;
    StartCoroutine(CheckForUpdate());
}

eng::Routine KarvexServices::CheckForUpdate() {
    // The store's prompt waits for the consent form: two sheets never stand over each other, and
    // a tap meant for the one never lands on the other.
    co_await eng::WaitUntil([] {
        const Karvex* kx = Karvex::Instance();
        if (!kx) return true;
        const svc::TrackingAuthorization* tracking = svc::CurrentTracking();
        const bool trackingAsks = tracking && tracking->WillPrompt();
        return kx->ConsentSettled() && (!trackingAsks || kx->TrackingAnswered());
    });
    svc::AppUpdate* store = svc::CurrentAppUpdate();
    if (!store) {
        log("App Update Check Failed with Error: " +
            std::string(svc::AppUpdateErrorName(svc::AppUpdateErrorCode::ErrorApiNotAvailable)));
        co_return;
    }
    struct InfoAnswer {
        bool arrived = false;
        svc::AppUpdateErrorCode error = svc::AppUpdateErrorCode::NoError;
        svc::AppUpdateInfo info;
    };
    auto answer = std::make_shared<InfoAnswer>();
    store->GetAppUpdateInfo([answer](svc::AppUpdateErrorCode error, svc::AppUpdateInfo info) {
        *answer = {true, error, info};
    });
    // The frame keeps `answer` alive; the predicate holds a plain pointer, as GCC 12 mishandles
    // owning captures in a co_await's temporaries.
    const auto* waiting = answer.get();
    co_await eng::WaitUntil([waiting] { return waiting->arrived; });
    if (answer->error != svc::AppUpdateErrorCode::NoError) {
        log("App Update Check Failed with Error: " + std::string(svc::AppUpdateErrorName(answer->error)));
        co_return;
    }
    const svc::AppUpdateInfo info = answer->info;
    const svc::AppUpdateOptions options{svc::AppUpdateOptions::Type::Flexible, false};
    const std::string staleness =
        info.clientVersionStalenessDays ? std::to_string(*info.clientVersionStalenessDays) : std::string();
    log("App Update Check is Successful.Starting Update Logic with Staneless Days: " + staleness +
        " and Priroty: " + std::to_string(info.updatePriority));

    std::shared_ptr<svc::AppUpdateRequest> request = store->StartUpdate(info, options);
    log("App Update Started.");
    if (pauseOpenAdsTemporarily) pauseOpenAdsTemporarily();
    updating_ = true;
    const svc::AppUpdateRequest* started = request.get();
    co_await eng::WaitUntil([started] { return !started || started->IsDone(); });
    updating_ = false;
    log("App Update Finished.");
    if (enableOpenAdsWhichWereTemporarilyPaused) enableOpenAdsWhichWereTemporarilyPaused();
    // Installing restarts the app: everything played so far is on disk first.
    GetEngine().Settings().Save();
    const svc::AppUpdateErrorCode error = store->CompleteUpdate();
    if (error != svc::AppUpdateErrorCode::NoError)
        log("Update Failed with Error: " + std::string(svc::AppUpdateErrorName(error)));
    else
        log("App Update Installed; the app restarts.");
}

// --- Rating gate -----------------------------------------------------------------------------

bool KarvexServices::ShowRateUsDialog(int currentGameLevel) {
    GooglePlayReviewManager* review = GooglePlayReviewManager::Instance();
    if (!review || !review->EnableInAppReview) {
        log("Review System is Disabled.");
        return false;
    }
    log("Review System is Enabled. Starting Review Logic.");
    if (getUserReviewValue() != 0) {
        log("Cannot Show Review, Already done by User.");
        return false;
    }
    if (currentGameLevel == S().UserReviewLevelNo) {
        log("Level Matched.Trying to Show Rating Dialog");
        if (S().byPassCutomRateUsDialog)
            (void)review->ShowRateUsDialog();
        else if (eng::GameObject* dialog = RateUsDialog.Resolve())
            dialog->SetActive(true);
        return true;
    }
    log("Level Not Matched.Rating Dialog will not be shown." + std::to_string(currentGameLevel) + "/" +
        std::to_string(S().UserReviewLevelNo));
    return false;
}

void KarvexServices::setUserReviewValue(int value) {
    GetEngine().Settings().SetInt(kUserHasReviewedKey, value);
}

int KarvexServices::getUserReviewValue() const {
    return GetEngine().Settings().GetInt(kUserHasReviewedKey, 0);
}

}  // namespace trove
