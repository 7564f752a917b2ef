/*
 * Supplies the AdMob side of the app-open ad, on top of the OpenAdsManager base. RequestAd loads
 * an ad, openAdLoadCallback keeps it in appOpenAd and attaches its events, CanShowNow and
 * PresentAd put it on screen, and AfterClose gives it up. AdMob's answers are posted to handOff_,
 * where opened, closed, clicked and failed shows turn into calls of the base's methods.
 * InitializeNetworks also starts the AdMob and MAX SDKs and has AdmobSDKInnit and MaxSDKInitted
 * set once each has answered.
 */
#include "game/ads/AdmobOpenAds.h"

#include "game/ads/AdsShared.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/Karvex_AppsFlyer.h"
#include "game/ads/PlaceholderReader.h"
#include "services/AdmobNetwork.h"
#include "services/MaxNetwork.h"

namespace trove {

namespace {
constexpr auto kFormat = FirebaseManager::AdFormats::OpenAd;
}

void AdmobOpenAds::Awake() {
    if (!instance) instance = this;
    if (Karvex* kx = Karvex::Instance()) kx->formats.admobOpenAds = this;
}

void AdmobOpenAds::OnDestroy() {
    OpenAdsManager::OnDestroy();
    if (instance == this) instance = nullptr;
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && appOpenAd) admob->Destroy(appOpenAd);
}

void AdmobOpenAds::RequestAd() {
    Karvex* kx = Karvex::Instance();
    svc::AdmobNetwork* admob = AdmobAds();
    if (!kx || !admob) return;
    kx->log("Loading OpenAds!");
    // The callback holds the queue weakly, so an answer that arrives after the queue is gone is
    // dropped before `this` is used. The error is copied because the posted task runs later, when
    // the pointer may no longer be valid.
    admob->Load(svc::AdFormat::AppOpen, kx->AdmobOpenAdID,
                [weak = std::weak_ptr<AdHandOff>(handOff_), this](svc::AdId ad, const svc::AdError* error) {
                    std::optional<svc::AdError> failure;
                    if (error) failure = *error;
                    if (auto target = weak.lock())
                        target->Post([this, ad, failure] { openAdLoadCallback(ad, failure); });
                });
}

void AdmobOpenAds::openAdLoadCallback(svc::AdId adTemp, const std::optional<svc::AdError>& error) {
    svc::AdmobNetwork* admob = AdmobAds();
    if (!admob) return;
    // An id of 0 means the load failed; the error may be absent, and then an empty message is
    // passed on.
    if (!adTemp) {
        OnLoadFailed(error ? error->message : std::string());
        return;
    }
    if (Karvex* kx = Karvex::Instance()) kx->log("App open ad loaded.");
    // The ad on screen stays until it closes; a newer answer replaces only a waiting one.
    if (isShowingOpenAd) {
        admob->Destroy(adTemp);
        return;
    }
    if (appOpenAd) admob->Destroy(appOpenAd);
    appOpenAd = adTemp;
    RegisterEventHandlers(adTemp);
    // Last, so that anything it starts finds appOpenAd set and its handlers attached.
    OnLoaded();
}

void AdmobOpenAds::RegisterEventHandlers(svc::AdId ad) {
    svc::AdmobNetwork* admob = AdmobAds();
    if (!admob) return;
    svc::AdmobAdEvents events;
    events.opened = PostTo<>(handOff_, [this] { OnDisplayed(); });
    events.closed = PostTo<>(handOff_, [this] { OnClosed(); });
    events.failedToShow =
        PostTo<const svc::AdError&>(handOff_, [this](const svc::AdError& e) { OnDisplayFailed(e.message); });
    events.clicked = PostTo<>(handOff_, [this] { OnClicked(nullptr); });
    events.impression = PostTo<>(handOff_, [] {
        if (Karvex* kx = Karvex::Instance()) kx->log("App open ad recorded an impression.");
    });
    events.paid = PostTo<const svc::AdmobAdValue&>(handOff_, [](const svc::AdmobAdValue& v) {
        Karvex_AppsFlyer::trackAdmobRevenue(v, kFormat);
        if (Karvex* kx = Karvex::Instance())
            FirebaseManager::logAdmobData(FirebaseManager::AdStatus::AdPaid, kFormat,
                                          kx->getPlaceholder_OpenAd(), &v);
    });
    admob->SetEvents(ad, std::move(events));
}

// Holding an id is not enough: the network must also still be willing to show that ad.
bool AdmobOpenAds::CanShowNow() const {
    svc::AdmobNetwork* admob = AdmobAds();
    return admob && appOpenAd && admob->CanShowAd(appOpenAd);
}

void AdmobOpenAds::PresentAd() {
    if (svc::AdmobNetwork* admob = AdmobAds()) admob->Show(appOpenAd);
}

// Zeroes the id even if the network is gone, so HoldsAd turns false and the ad cannot be shown or
// destroyed twice.
void AdmobOpenAds::AfterClose() {
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && appOpenAd) admob->Destroy(appOpenAd);
    appOpenAd = 0;
}

void AdmobOpenAds::InitializeMax(bool launch) {
    Karvex* kx = Karvex::Instance();
    svc::MaxNetwork* max = MaxAds();
    if (!kx || !max) return;
    // The handle stands in for `this` because MAX may answer after the component is gone; Resolve
    // then gives null and nothing is touched. launch only decides whether the log line is written.
    max->InitializeSdk(kx->ApplovinSDKKey, [handle = eng::Handle<AdmobOpenAds>(this), launch] {
        AdmobOpenAds* self = handle.Resolve();
        if (!self) return;
        if (!launch) {
            self->DebuggerRule();
            if (Karvex* k = Karvex::Instance()) k->log("Max SDK Initted.");
        } else {
            self->DebuggerRule();
        }
        self->MaxSDKInitted = true;
    });
}

void AdmobOpenAds::InitializeNetworks(bool launch) {
    Karvex* kx = Karvex::Instance();
    svc::AdmobNetwork* admob = AdmobAds();
    if (!kx) return;
    const NetworkFlags& flags = PlaceholderReader::Instance().Flags();
    const bool maxUsed = flags.areBannerMax || flags.areInterMax || flags.areRewardedMax;
    // Outside launch the two SDKs start side by side, neither waiting for the other; on launch MAX
    // starts only from AdMob's answer, after LaunchCheck has run.
    if (!launch) {
        if (maxUsed) InitializeMax(false);
        if (admob) {
            admob->SetRaiseAdEventsOnMainThread(true);
            admob->Initialize(PostTo<>(handOff_, [this] { AdmobSDKInnit = true; }));
        }
        return;
    }
    if (!admob) return;
    // The network answers on its own thread: the work waits for the next frame.
    admob->Initialize(PostTo<>(handOff_, [this, maxUsed] {
        if (svc::AdmobNetwork* network = AdmobAds()) network->SetRaiseAdEventsOnMainThread(true);
        LaunchCheck(flg_temp);
        if (Karvex* k = Karvex::Instance()) k->log("Admob SDK Initted.");
        AdmobSDKInnit = true;
        if (maxUsed)
            InitializeMax(true);
        else if (Karvex* k = Karvex::Instance())
            k->log("Inters & RV from Admob.");
    }));
}

}  // namespace trove
