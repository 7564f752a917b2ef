/*
 * Connects MAX app-open ads to the shared flow in OpenAdsManager and brings up the ad networks.
 * The base class decides when to load and show, and calls RequestAd and PresentAd here; the MAX
 * events come back through small handlers that pass them to the base steps. Network start-up has
 * two forms, one that holds the ad loads until MAX is ready and one that begins some of them at
 * once. Its completions set flags that the base class's Update picks up.
 */
#include "game/ads/MaxOpenAds.h"

#include "engine/Handle.h"
#include "game/ads/AdsShared.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/InterestitialsManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/Karvex_AppsFlyer.h"
#include "game/ads/PlaceholderReader.h"
#include "game/ads/RVManager.h"
#include "services/AdmobNetwork.h"
#include "services/MaxNetwork.h"

namespace trove {

namespace {
constexpr auto kFormat = FirebaseManager::AdFormats::OpenAd;
}

void MaxOpenAds::Awake() {
    if (!instance) instance = this;
    if (Karvex* kx = Karvex::Instance()) kx->formats.maxOpenAds = this;
}

void MaxOpenAds::OnDestroy() {
    // The base version empties this object's slot on Karvex, and since this override replaces it,
    // it has to be called by hand.
    OpenAdsManager::OnDestroy();
    if (instance == this) instance = nullptr;
    if (svc::MaxNetwork* max = MaxAds()) max->SetCallbacks(svc::AdFormat::AppOpen, {});
}

void MaxOpenAds::Start() {
    svc::MaxNetwork* max = MaxAds();
    if (!max) return;
    // Events reach the component through a handle, so one that arrives after its destruction
    // resolves to null and does nothing.
    const eng::Handle<MaxOpenAds> self(this);
    auto with = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (MaxOpenAds* m = self.Resolve()) (m->*fn)(args...);
        };
    };
    svc::MaxAdCallbacks cb;
    cb.OnAdLoadedEvent = with(&MaxOpenAds::onOpenAdLoaded);
    cb.OnAdLoadFailedEvent = with(&MaxOpenAds::onOpenAdFailed);
    cb.OnAdDisplayedEvent = with(&MaxOpenAds::HandleAdDidPresentFullScreenContent);
    cb.OnAdDisplayFailedEvent = with(&MaxOpenAds::HandleAdFailedToPresentFullScreenContent);
    cb.OnAdHiddenEvent = with(&MaxOpenAds::HandleAdDidDismissFullScreenContent);
    cb.OnAdRevenuePaidEvent = with(&MaxOpenAds::OnAdRevenuePaidEvent);
    cb.OnAdClickedEvent = with(&MaxOpenAds::onClick);
    max->SetCallbacks(svc::AdFormat::AppOpen, std::move(cb));
}

bool MaxOpenAds::HoldsAd() const {
    Karvex* kx = Karvex::Instance();
    svc::MaxNetwork* max = MaxAds();
    // Asks the network each time instead of keeping a copy of the state. The age limit is not
    // tested here; IsOpenAdAvailable adds it.
    return kx && max && max->IsAdReady(svc::AdFormat::AppOpen, kx->ApplovinOpenAdID);
}

void MaxOpenAds::RequestAd() {
    Karvex* kx = Karvex::Instance();
    // Only starts the load. The outcome arrives later in onOpenAdLoaded or onOpenAdFailed.
    if (svc::MaxNetwork* max = MaxAds(); kx && max) max->LoadAd(svc::AdFormat::AppOpen, kx->ApplovinOpenAdID);
}

void MaxOpenAds::PresentAd() {
    Karvex* kx = Karvex::Instance();
    // The ad counts as showing only when the displayed event arrives, not on return from this
    // call.
    if (svc::MaxNetwork* max = MaxAds(); kx && max) max->ShowAd(svc::AdFormat::AppOpen, kx->ApplovinOpenAdID);
}

void MaxOpenAds::onOpenAdLoaded(const std::string&, const svc::MaxAdInfo&) {
    OnLoaded();
}

void MaxOpenAds::onOpenAdFailed(const std::string&, const svc::AdError& error) {
    OnLoadFailed(error.message);
}

void MaxOpenAds::HandleAdDidPresentFullScreenContent(const std::string&, const svc::MaxAdInfo&) {
    OnDisplayed();
}

void MaxOpenAds::HandleAdFailedToPresentFullScreenContent(const std::string&, const svc::AdError& error,
                                                          const svc::MaxAdInfo&) {
    OnDisplayFailed(error.message);
}

void MaxOpenAds::HandleAdDidDismissFullScreenContent(const std::string&, const svc::MaxAdInfo&) {
    OnClosed();
}

void MaxOpenAds::OnAdRevenuePaidEvent(const std::string&, const svc::MaxAdInfo& info) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->MaxImpressionReport(info);
    // The same `info` feeds the impression report, AppsFlyer and the Firebase paid event, so the
    // three describe one payment.
    Karvex_AppsFlyer::trackMaxRevenue(info, kFormat);
    FirebaseManager::logMaxAdData(FirebaseManager::AdStatus::AdPaid, kFormat, kx->getPlaceholder_OpenAd(),
                                  &info);
}

void MaxOpenAds::onClick(const std::string&, const svc::MaxAdInfo& info) {
    // The pointer refers to the event's own argument, so OnClicked may use it during the call but
    // must not keep it.
    OnClicked(&info);
}

void MaxOpenAds::InitializeAdmobIfUsed() {
    Karvex* kx = Karvex::Instance();
    svc::AdmobNetwork* admob = AdmobAds();
    if (!kx) return;
    const NetworkFlags& flags = PlaceholderReader::Instance().Flags();
    auto rvInters = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::RVIntersName);
    // Both the section and its RVInter part can be null, so they are tested before the network is
    // read.
    const bool rvInterAdmob = rvInters && rvInters->RVInter && rvInters->RVInter->Network == kNetworkAdmob;
    // One user is enough: with the three flags false and only the RVInter section naming AdMob,
    // AdMob is still initialised.
    if (!(flags.areBannerAdmob || flags.areInterAdmob || flags.areRewardedAdmob || rvInterAdmob) || !admob) {
        kx->log("Admob Not Inited for Banners.");
        return;
    }
    admob->SetRaiseAdEventsOnMainThread(true);
    // The completion is handed to handOff_, which Update runs before it tests AdmobSDKInnit, so
    // the AdMob loads begin in that same frame.
    admob->Initialize(PostTo<>(handOff_, [this] {
        if (Karvex* k = Karvex::Instance()) k->log("Admob SDK Initted.");
        AdmobSDKInnit = true;
    }));
}

// With `launch` true everything after the MAX call waits for its completion, so the launch ad is
// asked for first. With `launch` false the interstitial and rewarded loads and AdMob do not wait.
void MaxOpenAds::InitializeNetworks(bool launch) {
    Karvex* kx = Karvex::Instance();
    svc::MaxNetwork* max = MaxAds();
    if (!kx) return;
    if (!launch) {
        if (max)
            max->InitializeSdk(kx->ApplovinSDKKey, [handle = eng::Handle<MaxOpenAds>(this)] {
                if (MaxOpenAds* self = handle.Resolve()) {
                    self->DebuggerRule();
                    if (Karvex* k = Karvex::Instance()) k->log("Max SDK Initted.");
                    // The next Update to see this flag runs LoadAdsOnMaxReady.
                    self->MaxSDKInitted = true;
                }
            });
        // Loads start at once, without waiting for MAX.
        if (InterestitialsManager* inter = InterestitialsManager::Instance()) inter->loadInterestitials();
        if (RVManager* rv = RVManager::Instance()) rv->loadRewardedVideoAds();
        InitializeAdmobIfUsed();
        return;
    }
    // Returning here does not strand the player on the splash: StartUp has already started
    // LaunchWait, which releases the main scene when its time runs out.
    if (!max) return;
    max->InitializeSdk(kx->ApplovinSDKKey, [handle = eng::Handle<MaxOpenAds>(this)] {
        MaxOpenAds* self = handle.Resolve();
        if (!self) return;
        if (Karvex* k = Karvex::Instance()) k->log("Max SDK Initted.");
        // The marker goes in by reference. LaunchCheck sets it if it asks for a load, and OnLoaded
        // or OnLoadFailed later takes it back.
        self->LaunchCheck(self->flg_loadOpenAdonStartUpForInterLoading);
        self->DebuggerRule();
        self->InitializeAdmobIfUsed();
        self->MaxSDKInitted = true;
    });
}

}  // namespace trove
