#include "game/ads/GooglePlayReviewManager.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/ads/KarvexLog.h"
#include "game/ads/KarvexServices.h"

#include <memory>
#include <string>

namespace trove {

namespace {
constexpr std::string_view kDisabled = "Cannot Show inApp Review its Disabled.";

// One answer of the store, waited on by a routine. Shared so that an answer arriving after the
// routine ended has somewhere to go.
template <typename T>
struct Answer {
    bool arrived = false;
    svc::ReviewErrorCode error = svc::ReviewErrorCode::NoError;
    T value{};
};
}  // namespace

GooglePlayReviewManager* GooglePlayReviewManager::Instance() {
    if (instance_) return instance_;
    // Not yet known: the first one in any loaded scene.
    if (KarvexServices* services = KarvexServices::instance) {
        for (eng::Scene* scene : services->GetEngine().Scenes().LoadedScenes())
            if (auto* found = scene->FindObjectOfType<GooglePlayReviewManager>(true))
                return instance_ = found;
    }
    return nullptr;
}

void GooglePlayReviewManager::Awake() {
    if (!instance_) instance_ = this;
}

void GooglePlayReviewManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void GooglePlayReviewManager::log(std::string_view msg) const {
    KarvexLog::log(msg);
}

void GooglePlayReviewManager::loadData() {
    if (EnableInAppReview) StartCoroutine(loadAppReviewDialog());
}

eng::Routine GooglePlayReviewManager::loadAppReviewDialog() {
    if (!EnableInAppReview) {
        log(kDisabled);
        co_return;
    }
    _reviewManager = svc::CurrentStoreReview();
    if (!_reviewManager) {
        log("inAppReviewDialog Error While Loading.: " +
            std::string(svc::ReviewErrorName(svc::ReviewErrorCode::PlayStoreNotFound)));
        co_return;
    }
    auto answer = std::make_shared<Answer<svc::ReviewInfo>>();
    _reviewManager->RequestReviewFlow([answer](svc::ReviewErrorCode error, svc::ReviewInfo info) {
        answer->arrived = true;
        answer->error = error;
        answer->value = info;
    });
    // The frame keeps `answer` alive; the predicate holds a plain pointer, as GCC 12 mishandles
    // owning captures in a co_await's temporaries.
    const auto* waiting = answer.get();
    co_await eng::WaitUntil([waiting] { return waiting->arrived; });
    if (answer->error != svc::ReviewErrorCode::NoError) {
        log("inAppReviewDialog Error While Loading.: " + std::string(svc::ReviewErrorName(answer->error)));
        co_return;
    }
    _playReviewInfo = answer->value;
}

bool GooglePlayReviewManager::ShowRateUsDialog() {
    if (!EnableInAppReview) {
        log(kDisabled);
        return false;
    }
    KarvexServices* services = KarvexServices::instance;
    if (services && services->pauseOpenAdsTemporarily) services->pauseOpenAdsTemporarily();
    const auto closeWindow = [services] {
        if (services && services->enableOpenAdsWhichWereTemporarilyPaused)
            services->enableOpenAdsWhichWereTemporarilyPaused();
    };
    if (_reviewManager && _playReviewInfo) {
        // Used up now, whatever the launch brings: one launch per preparation.
        StartCoroutine(showInAppReview(*std::exchange(_playReviewInfo, std::nullopt)));
        closeWindow();
        return true;
    }
    log("inAppReviewDialog: Review Manager is Null or _playReviewInfo is Null because it has Failed or Shown "
        "once.");
    closeWindow();
    return false;
}

eng::Routine GooglePlayReviewManager::showInAppReview(svc::ReviewInfo info) {
    if (!EnableInAppReview || !_reviewManager) co_return;
    log("inAppReviewDialog: Tyring to launch Review Dialog.");
    auto answer = std::make_shared<Answer<int>>();
    _reviewManager->LaunchReviewFlow(info, [answer](svc::ReviewErrorCode error) {
        answer->arrived = true;
        answer->error = error;
    });
    // The frame keeps `answer` alive; the predicate holds a plain pointer, as GCC 12 mishandles
    // owning captures in a co_await's temporaries.
    const auto* waiting = answer.get();
    co_await eng::WaitUntil([waiting] { return waiting->arrived; });
    KarvexServices* services = KarvexServices::instance;
    if (answer->error != svc::ReviewErrorCode::NoError) {
        log("inAppReviewDialog Error While Showing..: " + std::string(svc::ReviewErrorName(answer->error)));
        if (services) services->logEvent("inAppReviewDialogFailed");
        co_return;
    }
    log("inAppReviewDialog Showing");
    if (services && services->pauseOpenAdsTemporarily) services->pauseOpenAdsTemporarily();
    if (services && services->enableOpenAdsWhichWereTemporarilyPaused)
        services->enableOpenAdsWhichWereTemporarilyPaused();
    if (services) services->logEvent("inAppReviewDialogShown");
}

}  // namespace trove
