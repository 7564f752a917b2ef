/*
 * Loads and shows rewarded videos through AdMob or MAX, as the placement's RV record says, and
 * runs the caller's callback once a video has closed with its reward earned. Both networks share
 * showing_, the completed flag and the stored callback, so one video runs at a time. AdMob events
 * are posted to handOff_ and run from Update, which then settles the reward; MAX events call the
 * methods directly and the hidden event settles it on the spot. A close also requests the next
 * video.
 */
#include "game/ads/RVManager.h"

#include "engine/Handle.h"
#include "game/ads/AdsShared.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/Karvex_AppsFlyer.h"
#include "game/ads/PlaceholderReader.h"

#include <fmt/format.h>

namespace trove {

namespace {

using Status = FirebaseManager::AdStatus;
constexpr auto kFormat = FirebaseManager::AdFormats::RewardedVideo;
constexpr const char* kVideoDidNotPlay = "The video could not play. Try again in a moment.";

// Read when the report is made, so an event that arrives late is filed under the placement current
// at that moment.
Placeholders Placement() {
    Karvex* kx = Karvex::Instance();
    return kx ? kx->getPlaceholder_RV() : Placeholders::Default;
}

void Log(std::string_view msg) {
    if (Karvex* kx = Karvex::Instance()) kx->log(msg);
}

}  // namespace

void RVManager::Awake() {
    // The first manager to wake keeps `instance`, while the formats entry goes to the latest one.
    if (!instance) instance = this;
    if (Karvex* kx = Karvex::Instance()) kx->formats.rewardedVideo = this;
}

void RVManager::OnDestroy() {
    // Each pointer is cleared only if it still names this object, so destroying one manager does
    // not unhook another that has taken the place.
    if (instance == this) instance = nullptr;
    if (Karvex* kx = Karvex::Instance(); kx && kx->formats.rewardedVideo == this)
        kx->formats.rewardedVideo = nullptr;
    if (svc::MaxNetwork* max = MaxAds()) max->SetCallbacks(svc::AdFormat::Rewarded, {});
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && rewardedVideoAd) admob->Destroy(rewardedVideoAd);
}

void RVManager::Start() {
    svc::MaxNetwork* max = MaxAds();
    if (!max) return;
    // The callbacks hold a handle instead of `this`: once the manager is gone Resolve gives null
    // and a late event is dropped.
    const eng::Handle<RVManager> self(this);
    // Wraps a member function so that it accepts whatever arguments its event carries, which lets
    // one helper serve all eight callbacks.
    auto with = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (RVManager* m = self.Resolve()) (m->*fn)(args...);
        };
    };
    svc::MaxAdCallbacks cb;
    cb.OnAdLoadedEvent = with(&RVManager::OnRewardedAdLoadedEvent);
    cb.OnAdLoadFailedEvent = with(&RVManager::OnRewardedAdLoadFailedEvent);
    cb.OnAdDisplayedEvent = with(&RVManager::OnRewardedAdDisplayedEvent);
    cb.OnAdDisplayFailedEvent = with(&RVManager::OnRewardedAdFailedToDisplayEvent);
    cb.OnAdHiddenEvent = with(&RVManager::OnRewardedAdHiddenEvent);
    cb.OnAdReceivedRewardEvent = with(&RVManager::OnRewardedAdReceivedRewardEvent);
    cb.OnAdRevenuePaidEvent = with(&RVManager::OnAdRevenuePaidEvent);
    cb.OnAdClickedEvent = with(&RVManager::onAdClickedEvent);
    max->SetCallbacks(svc::AdFormat::Rewarded, std::move(cb));
}

void RVManager::Update() {
    // Runs first, so a close posted since the last frame is settled in this one. The reward and
    // the close may also come in either order within one run, because both flags are read
    // afterwards.
    handOff_->Run();
    if (!rewardedVideoAdClosed) return;
    rewardedVideoAdClosed = false;
    if (rewardedVideoAdCallbackAction && rewardedVideoAdisCompleted) {
        rewardedVideoAdisCompleted = false;
        // The stored callback is emptied before it is called, so a callback that starts another
        // video can store a new one without losing it.
        std::exchange(rewardedVideoAdCallbackAction, nullptr)();
        return;
    }
    Log("Rewarded Video Ad is not completed or callback is Null.");
    // The screen that asked for this video has moved on: its callback must not be paid by a later
    // video, nor this video's reward by a later close.
    rewardedVideoAdCallbackAction = nullptr;
    rewardedVideoAdisCompleted = false;
}

// --- Shows -----------------------------------------------------------------------------------

bool RVManager::AdmobReady() const {
    svc::AdmobNetwork* admob = AdmobAds();
    // showing_ is set for MAX videos too, so an AdMob ad does not count as ready while either
    // network's video is on screen.
    return admob && rewardedVideoAd && !showing_ && admob->CanShowAd(rewardedVideoAd);
}

// True means a video was handed to the network, not that it was watched. rewardedFailedCallback
// runs only when no video is ready; the earlier refusals, such as a disabled placement, just
// return false, and a failure after the hand-over is told to the player by a toast.
bool RVManager::showRewardedVideoAds(AdCallback rewardedAdCompleted, AdCallback rewardedFailedCallback) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return false;
    if (!kx->getAdsSDKInitialized()) {
        kx->log(Karvex::kNotInitialized);
        return false;
    }
    const Placeholders placement = kx->getPlaceholder_RV();
    auto record = PlaceholderReader::Instance().getPlceHolderObj(placement);
    if (!record || !record->RV) {
        kx->log("RV Json Object is Null. Check JSON");
        return false;
    }
    if (!record->RV->Enabled) {
        kx->log("RV are Disabled from Json for Placeholder: " + std::string(PlaceholderName(placement)));
        return false;
    }
    // Any network number other than AdMob's takes the MAX path.
    const bool admob = record->RV->Network == kNetworkAdmob;
    if (admob) {
        if (AdmobReady()) {
            // Paused before the video covers the app, since returning from it could otherwise
            // bring up an open ad. The closed, hidden and failed handlers lift the pause.
            kx->pauseOpenAdsTemporarily();
            rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
            // Drops a reward that arrived after an earlier video was settled; otherwise this video
            // would pay without being watched.
            rewardedVideoAdisCompleted = false;
            // From here a load leaves the ad on screen alone and a second show request finds
            // nothing ready.
            showing_ = true;
            // The reward only marks the video as completed; payment waits for the close, so the
            // callback does not run behind the ad.
            AdmobAds()->Show(rewardedVideoAd,
                             PostTo<>(handOff_, [this] { rewardedVideoAdisCompleted = true; }));
            return true;
        }
    } else if (svc::MaxNetwork* max = MaxAds();
               max && !showing_ &&
               max->IsAdReady(svc::AdFormat::Rewarded, kx->ApplovoinRewardedVideoUnitID)) {
        kx->pauseOpenAdsTemporarily();
        rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
        rewardedVideoAdisCompleted = false;
        showing_ = true;
        max->ShowAd(svc::AdFormat::Rewarded, kx->ApplovoinRewardedVideoUnitID);
        return true;
    }
    // Nothing was ready, so the stored callback and flags are untouched. `placement` was read at
    // the start, so the report names the one that failed even if this callback selects another.
    if (rewardedFailedCallback) rewardedFailedCallback();
    if (admob)
        FirebaseManager::logAdmobData(Status::AdFailedToShow, kFormat, placement);
    else
        FirebaseManager::logMaxAdData(Status::AdFailedToShow, kFormat, placement);
    loadRewardedVideoAds();
    return false;
}

// Asking has a side effect: a "no" for an enabled placement starts a load, so polling this sends a
// request each time. It checks the placement it is given, while showRewardedVideoAds uses the
// current one, so the answer carries over only when the two match.
bool RVManager::isRewardedVideoAdAvailable(Placeholders placeholer) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return false;
    auto record = PlaceholderReader::Instance().getPlceHolderObj(placeholer);
    if (!record || !record->RV || !record->RV->Enabled) {
        kx->log("RV are Disabled from Json or missing for Placeholder: " +
                std::string(PlaceholderName(placeholer)));
        return false;
    }
    if (record->RV->Network == kNetworkAdmob) {
        if (AdmobReady()) return true;
        loadRewardedVideoAds();
        kx->log("Admob RewardedAd is Null");
        return false;
    }
    svc::MaxNetwork* max = MaxAds();
    if (max && !showing_ && max->IsAdReady(svc::AdFormat::Rewarded, kx->ApplovoinRewardedVideoUnitID))
        return true;
    loadRewardedVideoAds();
    return false;
}

// --- Loads -----------------------------------------------------------------------------------

void RVManager::loadRewardedVideoAds() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // Goes by the flags and not by the current placement's record, so one call can request a video
    // from both networks.
    const NetworkFlags& flags = PlaceholderReader::Instance().Flags();
    if (flags.areRewardedAdmob) {
        FirebaseManager::logAdmobData(Status::AdRequest, kFormat, kx->getPlaceholder_RV());
        loadAdmobRewardedAds();
    }
    if (flags.areRewardedMax) {
        if (svc::MaxNetwork* max = MaxAds()) {
            FirebaseManager::logMaxAdData(Status::AdRequest, kFormat, kx->getPlaceholder_RV());
            max->LoadAd(svc::AdFormat::Rewarded, kx->ApplovoinRewardedVideoUnitID);
        }
    }
}

void RVManager::loadAdmobRewardedAds() {
    Karvex* kx = Karvex::Instance();
    svc::AdmobNetwork* admob = AdmobAds();
    if (!kx || !admob) return;
    // The video on screen stays until it closes: destroying it would lose its reward.
    if (showing_ && rewardedVideoAd) return;
    // Zeroing the id along with the destroy keeps AdmobReady from using a dead ad. Until the new
    // request is answered there is no AdMob video to show.
    if (rewardedVideoAd) admob->Destroy(std::exchange(rewardedVideoAd, 0));
    // The weak pointer guards `this`: once handOff_ is gone the answer is dropped and the manager
    // is not touched.
    admob->Load(svc::AdFormat::Rewarded, kx->AdmobRVideoID,
                [weak = std::weak_ptr<AdHandOff>(handOff_), this](svc::AdId ad, const svc::AdError* error) {
                    // The error is copied because the posted step runs later, when the pointer may
                    // no longer be valid.
                    std::optional<svc::AdError> failure;
                    if (error) failure = *error;
                    if (auto target = weak.lock())
                        target->Post([this, ad, failure] { AdmobLoaded(ad, failure); });
                });
}

void RVManager::AdmobLoaded(svc::AdId ad, const std::optional<svc::AdError>& error) {
    svc::AdmobNetwork* admob = AdmobAds();
    if (!admob) return;
    Log("Loading RewardedVideoAd");
    // A zero id means the load failed. No timer retries it, unlike with MAX; the next request
    // comes with the next loadRewardedVideoAds, for instance after a close or a failed show.
    if (!ad) {
        Log("HandleRewardedAdFailedToLoad event received with message: " +
            (error ? error->message : std::string()));
        return;
    }
    // Requests are not guarded, so several may answer: the newest ad is kept, and one on screen
    // is never replaced.
    if (showing_) {
        admob->Destroy(ad);
        return;
    }
    // If two requests are answered with ads 7 and then 8, 7 is held first and destroyed here when
    // 8 arrives.
    if (rewardedVideoAd) admob->Destroy(rewardedVideoAd);
    rewardedVideoAd = ad;
    // These handlers go through handOff_, so they change the manager's state only from Update.
    svc::AdmobAdEvents events;
    events.opened = PostTo<>(handOff_, [] { Log("Admob Rewarded Ad Opened."); });
    events.impression = PostTo<>(handOff_, [] { Log("Admob Rewarded Ad Impression."); });
    events.clicked = PostTo<>(handOff_, [] {
        Log("Admob Rewarded Ad Clicked.");
        FirebaseManager::logAdmobData(Status::AdClick, kFormat, Placement());
    });
    events.paid =
        PostTo<const svc::AdmobAdValue&>(handOff_, [this](const svc::AdmobAdValue& v) { AdmobPaid(v); });
    events.closed = PostTo<>(handOff_, [this] { AdmobClosed(); });
    events.failedToShow =
        PostTo<const svc::AdError&>(handOff_, [this](const svc::AdError& e) { AdmobFailedToShow(e); });
    admob->SetEvents(ad, std::move(events));
}

eng::Routine RVManager::RetryLoad(double seconds) {
    co_await eng::Wait(static_cast<float>(seconds));
    // Uses the shared load, so a MAX retry also renews the AdMob request when that network is
    // flagged.
    loadRewardedVideoAds();
}

// --- AdMob events (from the per-frame step) ----------------------------------------------------

void RVManager::AdmobPaid(const svc::AdmobAdValue& value) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Admob Ad Paid.");
    // Stamped when the ad pays and again when it closes, so after a normal run the time is that of
    // the close. The showing mark is set here too and cleared by AdmobClosed.
    kx->setlastAdShownTime(kx->NowUtc());
    kx->setAdShowingAtTheMoment(true);
    FirebaseManager::logAdmobData(Status::AdPaid, kFormat, kx->getPlaceholder_RV(), &value);
    Karvex_AppsFlyer::trackAdmobRevenue(value, kFormat);
}

void RVManager::AdmobFailedToShow(const svc::AdError& error) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Admob Rewarded Ad failed to show full screen content: " + error.message);
    // Cleared here because a video that failed to show may send no close, and while showing_ is
    // set nothing counts as ready.
    showing_ = false;
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && rewardedVideoAd)
        admob->Destroy(std::exchange(rewardedVideoAd, 0));
    // Dropped unpaid, so a later video cannot pay for this one.
    rewardedVideoAdCallbackAction = nullptr;
    kx->enableOpenAdsWhichWereTemporarilyPaused();
    // The player pressed a button for a video that never came: say so, or the button looks dead.
    kx->_ShowAndroidToastMessage(kVideoDidNotPlay);
}

void RVManager::AdmobClosed() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Admob Rewarded Ad Closed.");
    // Must come before the load below, and so must the destroy: loadAdmobRewardedAds returns early
    // while a held ad is marked as showing.
    showing_ = false;
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && rewardedVideoAd)
        admob->Destroy(std::exchange(rewardedVideoAd, 0));
    kx->setlastAdShownTime(kx->NowUtc());
    loadRewardedVideoAds();
    kx->setAdShowingAtTheMoment(false);
    // The reward is not paid here; Update sees this flag right after handOff_ has run and pays in
    // the same frame.
    rewardedVideoAdClosed = true;
    kx->enableOpenAdsWhichWereTemporarilyPaused();
}

// --- MAX callbacks -----------------------------------------------------------------------------

void RVManager::OnRewardedAdLoadedEvent(const std::string&, const svc::MaxAdInfo&) {
    Log("Max Rewarded Ad Loaded.");
}

void RVManager::OnRewardedAdLoadFailedEvent(const std::string&, const svc::AdError& error) {
    // Counted before the delay is worked out, so the delay already takes this failure into
    // account.
    ++retryAttempt;
    retryDelay = RetryDelaySeconds(retryAttempt);
    Log(fmt::format("Max Rewarded Ad failed to load: {} {}; retry in {} seconds.", error.code, error.message,
                    retryDelay));
    StartCoroutine(RetryLoad(retryDelay));
}

void RVManager::OnRewardedAdDisplayedEvent(const std::string&, const svc::MaxAdInfo&) {}

void RVManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const svc::AdError& error,
                                                 const svc::MaxAdInfo&) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // Settles as the AdMob failure does, except that there is no ad id to destroy: MAX videos are
    // addressed by their unit ID.
    showing_ = false;
    rewardedVideoAdCallbackAction = nullptr;
    kx->enableOpenAdsWhichWereTemporarilyPaused();
    kx->log(fmt::format("Max Rewarded Ad failed to display: {} {}", error.code, error.message));
    kx->_ShowAndroidToastMessage(kVideoDidNotPlay);
}

void RVManager::OnRewardedAdReceivedRewardEvent(const std::string&, const svc::MaxReward&,
                                                const svc::MaxAdInfo&) {
    // Only noted here. The hidden event reads it, so a reward has to arrive before the close to be
    // paid.
    rewardedVideoAdisCompleted = true;
}

void RVManager::OnAdRevenuePaidEvent(const std::string&, const svc::MaxAdInfo& info) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->MaxImpressionReport(info);
    kx->setlastAdShownTime(kx->NowUtc());
    // Set by the revenue event, as with AdMob, and cleared when the video is hidden.
    kx->setAdShowingAtTheMoment(true);
    Karvex_AppsFlyer::trackMaxRevenue(info, kFormat);
    FirebaseManager::logMaxAdData(Status::AdPaid, kFormat, kx->getPlaceholder_RV(), &info);
}

void RVManager::onAdClickedEvent(const std::string&, const svc::MaxAdInfo& info) {
    FirebaseManager::logMaxAdData(Status::AdClick, kFormat, Placement(), &info);
}

void RVManager::OnRewardedAdHiddenEvent(const std::string&, const svc::MaxAdInfo&) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Max Rewarded Ad Closed.");
    showing_ = false;
    kx->setlastAdShownTime(kx->NowUtc());
    loadRewardedVideoAds();
    kx->setAdShowingAtTheMoment(false);
    // Both are taken and reset before the call, so nothing of this video is left for the next. A
    // video closed early has a callback but earned is false, so it is logged and the callback is
    // dropped.
    AdCallback paid = std::exchange(rewardedVideoAdCallbackAction, nullptr);
    const bool earned = std::exchange(rewardedVideoAdisCompleted, false);
    if (paid && earned)
        paid();
    else
        kx->log("Rewarded Video Ad is not completed or callback is Null.");
    kx->enableOpenAdsWhichWereTemporarilyPaused();
}

}  // namespace trove
