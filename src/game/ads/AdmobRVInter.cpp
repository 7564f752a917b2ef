/*
 * Loads, shows and reloads a rewarded interstitial and tells the caller whether the reward was
 * earned. Network answers are queued in handOff_; Update runs them and then acts on the
 * adCompleted, adFailed and invokeLoadCall flags they leave behind. A show thus ends in the
 * completed or failed callback, followed by a delayed reload through invokeLoadAd. The first load
 * has to come from a call to loadAdmobRVInter or from a refused show, as waking up requests
 * nothing.
 */
#include "game/ads/AdmobRVInter.h"

#include "game/ads/AdsShared.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/Karvex_AppsFlyer.h"

#include <fmt/format.h>

namespace trove {

namespace {

using Status = FirebaseManager::AdStatus;
constexpr auto kFormat = FirebaseManager::AdFormats::RewardedInterestitial;

Placeholders Placement() {
    Karvex* kx = Karvex::Instance();
    return kx ? kx->getPlaceholder_RVInter() : Placeholders::Default;
}

void Log(std::string_view msg) {
    if (Karvex* kx = Karvex::Instance()) kx->log(msg);
}

}  // namespace

void AdmobRVInter::Awake() {
    if (!instance) instance = this;
    if (Karvex* kx = Karvex::Instance()) kx->formats.rewardedInterstitial = this;
}

void AdmobRVInter::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (Karvex* kx = Karvex::Instance(); kx && kx->formats.rewardedInterstitial == this)
        kx->formats.rewardedInterstitial = nullptr;
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && _rewardedInterstitialAd)
        admob->Destroy(_rewardedInterstitialAd);
}

// The queue runs first so that flags set by this frame's events are handled in the same frame.
// Each flag is cleared and each callback copied before the call, because the callback may start
// another show that sets the flags and replaces the stored callbacks. If that show is refused
// inside done(), its failed callback runs further down in this same Update.
void AdmobRVInter::Update() {
    handOff_->Run();
    if (adCompleted) {
        adCompleted = false;
        if (AdCallback done = rvCompletedCallBack) done();
    }
    if (adFailed) {
        adFailed = false;
        if (AdCallback failed = rvFailedCallBack) failed();
    }
    if (invokeLoadCall) {
        invokeLoadCall = false;
        invokeLoadAd();
    }
}

// Turns away a request while CurrentlyTheAdIsBeingLoaded is set. A successful load leaves it set,
// so it also holds off further loads while an ad waits to be shown.
void AdmobRVInter::loadAdmobRVInter() {
    Karvex* kx = Karvex::Instance();
    svc::AdmobNetwork* admob = AdmobAds();
    if (!kx || !admob || CurrentlyTheAdIsBeingLoaded) return;
    CurrentlyTheAdIsBeingLoaded = true;
    FirebaseManager::logAdmobData(Status::AdRequest, kFormat, kx->getPlaceholder_RVInter());
    if (_rewardedInterstitialAd && !showing_) admob->Destroy(std::exchange(_rewardedInterstitialAd, 0));
    admob->Load(svc::AdFormat::RewardedInterstitial, kx->AdmobRVInterID,
                [weak = std::weak_ptr<AdHandOff>(handOff_), this](svc::AdId ad, const svc::AdError* error) {
                    std::optional<svc::AdError> failure;
                    if (error) failure = *error;
                    if (auto target = weak.lock()) target->Post([this, ad, failure] { Loaded(ad, failure); });
                });
}

void AdmobRVInter::Loaded(svc::AdId ad, const std::optional<svc::AdError>& error) {
    if (!ad) {
        Log("Rewarded interstitial ad failed to load an ad with error : " +
            (error ? error->message : std::string()));
        // Clearing the flag lets a later request through; no retry is scheduled here, that falls
        // to the next refused show.
        CurrentlyTheAdIsBeingLoaded = false;
        return;
    }
    Log("Rewarded interstitial ad loaded.");
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && _rewardedInterstitialAd && !showing_)
        admob->Destroy(_rewardedInterstitialAd);
    _rewardedInterstitialAd = ad;
    RegisterEventHandlers(ad);
}

void AdmobRVInter::RegisterEventHandlers(svc::AdId ad) {
    svc::AdmobNetwork* admob = AdmobAds();
    if (!admob) return;
    svc::AdmobAdEvents events;
    events.paid = PostTo<const svc::AdmobAdValue&>(handOff_, [](const svc::AdmobAdValue& v) {
        Log(fmt::format("Rewarded interstitial ad paid {0} {1}.", v.Value, v.CurrencyCode));
        Karvex_AppsFlyer::trackAdmobRevenue(v, kFormat);
        FirebaseManager::logAdmobData(Status::AdPaid, kFormat, Placement(), &v);
    });
    events.impression = PostTo<>(handOff_, [] { Log("Rewarded interstitial ad recorded an impression."); });
    events.clicked = PostTo<>(handOff_, [] {
        Log("Rewarded interstitial ad was clicked.");
        FirebaseManager::logAdmobData(Status::AdClick, kFormat, Placement());
    });
    events.opened = PostTo<>(handOff_, [this] {
        CurrentlyTheAdIsBeingLoaded = false;
        if (Karvex* kx = Karvex::Instance()) kx->pauseOpenAdsTemporarily();
    });
    events.closed = PostTo<>(handOff_, [this] {
        if (Karvex* kx = Karvex::Instance()) kx->enableOpenAdsWhichWereTemporarilyPaused();
        Log("Rewarded interstitial ad full screen content closed.");
        showing_ = false;
        if (svc::AdmobNetwork* network = AdmobAds(); network && _rewardedInterstitialAd)
            network->Destroy(std::exchange(_rewardedInterstitialAd, 0));
        // A reward must have been recorded before the close is handled, otherwise the show counts
        // as failed. Closing early therefore leads to the failed callback.
        if (std::exchange(adRewarded, false))
            adCompleted = true;
        else
            adFailed = true;
        CurrentlyTheAdIsBeingLoaded = false;
        invokeLoadCall = true;
    });
    // The ad is not destroyed here; the reload does that, since showing_ is false again by then.
    events.failedToShow = PostTo<const svc::AdError&>(handOff_, [this](const svc::AdError& e) {
        CurrentlyTheAdIsBeingLoaded = false;
        showing_ = false;
        adFailed = true;
        Log("Rewarded interstitial ad failed to open full screen content with error : " + e.message);
        invokeLoadCall = true;
    });
    admob->SetEvents(ad, std::move(events));
}

// Stores the callbacks first because a refusal is reported through them as well: it returns false
// and also sets adFailed, so Update runs the failed callback later. The placement argument is
// ignored in favour of the one Karvex holds.
bool AdmobRVInter::showAdmobRVInter(Placeholders, AdCallback rewardedAdCompleted,
                                    AdCallback rewardedFailedCallback) {
    rvCompletedCallBack = std::move(rewardedAdCompleted);
    rvFailedCallBack = std::move(rewardedFailedCallback);
    svc::AdmobNetwork* admob = AdmobAds();
    if (admob && _rewardedInterstitialAd && !showing_ && admob->CanShowAd(_rewardedInterstitialAd)) {
        adRewarded = false;
        showing_ = true;
        admob->Show(_rewardedInterstitialAd, PostTo<>(handOff_, [this] { adRewarded = true; }));
        return true;
    }
    Log("Admob RV Inter Failed to Show. Either it is Null of is not Able to Show. Trying to Load Again.");
    adFailed = true;
    invokeLoadCall = true;
    FirebaseManager::logAdmobData(Status::AdFailedToShow, kFormat, Placement());
    return false;
}

bool AdmobRVInter::isRewardedIntertitialAvailable() {
    svc::AdmobNetwork* admob = AdmobAds();
    return admob && _rewardedInterstitialAd && !showing_ && admob->CanShowAd(_rewardedInterstitialAd);
}

// Each call raises retryAttempt, after a normal close as well as after a failure, and
// RetryDelaySeconds turns the count into the wait.
void AdmobRVInter::invokeLoadAd() {
    ++retryAttempt;
    retryDelay = RetryDelaySeconds(retryAttempt);
    StartCoroutine(DelayedLoad(retryDelay));
}

eng::Routine AdmobRVInter::DelayedLoad(double seconds) {
    co_await eng::Wait(static_cast<float>(seconds));
    loadAdmobRVInter();
}

}  // namespace trove
