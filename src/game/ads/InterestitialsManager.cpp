/*
 * Runs the interstitial cycle on two networks: request, hold, show, report, release and request
 * again. A show goes through one routine that checks the placement's rules and then picks the
 * AdMob ad, the first MAX unit or the double ad. AdMob answers are posted to handOff_ and take
 * effect when Update drains it, while MAX handlers change the state directly. The availability
 * flags decide what loadInterestitials requests, and the game's close callback waits in a single
 * slot until the ad closes.
 */
#include "game/ads/InterestitialsManager.h"

#include "game/ads/AdsShared.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/Karvex_AppsFlyer.h"
#include "game/ads/PlaceholderReader.h"
#include "services/AdmobNetwork.h"

#include <fmt/format.h>

#include <optional>

namespace trove {

namespace {

using Status = FirebaseManager::AdStatus;
constexpr auto kFormat = FirebaseManager::AdFormats::Interestitial;

// Falls back to Default without a facade, so a click can still be logged under some placement.
Placeholders Placement() {
    Karvex* kx = Karvex::Instance();
    return kx ? kx->getPlaceholder_Inter() : Placeholders::Default;
}

void Log(std::string_view msg) {
    if (Karvex* kx = Karvex::Instance()) kx->log(msg);
}

}  // namespace

// The first manager stays the singleton, while the facade's slot takes whichever woke last;
// OnDestroy therefore tests the two separately.
void InterestitialsManager::Awake() {
    if (!instance) instance = this;
    if (Karvex* kx = Karvex::Instance()) kx->formats.interstitials = this;
}

// Clears the shared pointers only where they still name this object, so a manager that goes late
// does not unhook its successor.
void InterestitialsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (Karvex* kx = Karvex::Instance(); kx && kx->formats.interstitials == this)
        kx->formats.interstitials = nullptr;
    if (svc::MaxNetwork* max = MaxAds()) max->SetCallbacks(svc::AdFormat::Interstitial, {});
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && AdmobInterestitialAd)
        admob->Destroy(AdmobInterestitialAd);
}

void InterestitialsManager::Start() {
    svc::MaxNetwork* max = MaxAds();
    if (!max) return;
    // MAX delivers on the main thread; the handlers act at once. The handle keeps a late callback
    // from reaching a manager that is gone.
    const eng::Handle<InterestitialsManager> self(this);
    // Wraps a member function so that the event resolves the handle first and does nothing when it
    // comes back null. The generic arguments let one wrapper fit handlers with different
    // signatures.
    auto with = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (InterestitialsManager* m = self.Resolve()) (m->*fn)(args...);
        };
    };
    svc::MaxAdCallbacks cb;
    cb.OnAdLoadedEvent = with(&InterestitialsManager::MaxOnInterstitialLoadedEvent);
    cb.OnAdLoadFailedEvent = with(&InterestitialsManager::MaxOnInterstitialLoadFailedEvent);
    cb.OnAdDisplayedEvent = with(&InterestitialsManager::MaxOnInterstitialDisplayedEvent);
    cb.OnAdClickedEvent = with(&InterestitialsManager::MaxOnInterstitialClickedEvent);
    cb.OnAdHiddenEvent = with(&InterestitialsManager::MaxOnInterstitialHiddenEvent);
    cb.OnAdDisplayFailedEvent = with(&InterestitialsManager::MaxOnInterstitialAdFailedToDisplayEvent);
    cb.OnAdRevenuePaidEvent = with(&InterestitialsManager::MaxOnAdRevenuePaidEvent);
    max->SetCallbacks(svc::AdFormat::Interstitial, std::move(cb));
}

// The hand-off runs first: an AdMob close that was posted since the last frame sets interAdClosed,
// and the game's callback then runs in this same Update, after the close handling has finished.
void InterestitialsManager::Update() {
    handOff_->Run();
    if (interAdClosed) {
        interAdClosed = false;
        // The slot is emptied before the call, so the callback may start another show and leave
        // its own callback there.
        if (AdCallback callback = std::exchange(InterAdClosedCallBack, nullptr)) callback();
    }
}

// --- Shows -----------------------------------------------------------------------------------

bool InterestitialsManager::ShowInterestitial(AdCallback InterestitialAdClosedEvent) {
    return Show(std::move(InterestitialAdClosedEvent), true);
}

bool InterestitialsManager::ShowInterestitialWithNoAdDelay(AdCallback InterestitialAdClosedEvent) {
    // Skips the time check alone; the removal, Enabled and session rules still apply.
    return Show(std::move(InterestitialAdClosedEvent), false);
}

// An id of zero means that no ad is held. The ad on screen does not count as ready, so it cannot
// be shown a second time.
bool InterestitialsManager::AdmobReady() const {
    svc::AdmobNetwork* admob = AdmobAds();
    return admob && AdmobInterestitialAd && !admobShowing_ && admob->CanShowAd(AdmobInterestitialAd);
}

// True means that a network was asked to show. On false the callback is dropped without being
// called, so the caller has to carry on by itself.
bool InterestitialsManager::Show(AdCallback closed, bool timeGate) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return false;
    const Placeholders placement = kx->getPlaceholder_Inter();
    // Kept in a member because the MAX close handler reads it later to decide whether a double ad
    // follows. The shared pointer also keeps the rules reference below valid during the show.
    interTemp = PlaceholderReader::Instance().getPlceHolderObj(placement);
    if (kx->areAdsRemoved()) {
        kx->log("No Ads to Display, they are removed.");
        return false;
    }
    if (!interTemp || !interTemp->Inter) {
        kx->log("Inter Json Object is Null. Check JSON");
        return false;
    }
    const AdType& rules = *interTemp->Inter;
    if (!rules.Enabled) {
        kx->log("Inter are Disabled from Json for Placeholder: " + std::string(PlaceholderName(placement)));
        return false;
    }
    // With StartFromSession 3, session 2 is refused and session 3 passes.
    if (kx->getSDKsessionNumber() < rules.StartFromSession) {
        kx->log(fmt::format("Inters Cannot be Shown Due to Session Number. {}/{}", rules.StartFromSession,
                            kx->getSDKsessionNumber()));
        return false;
    }
    // The close callback is kept only for an ad that really shows: one kept from a refused show
    // would run when some later ad closes, long after its screen has gone.
    svc::MaxNetwork* max = MaxAds();
    // Taken for a follow-up requested by MaxOnInterstitialHiddenEvent, or when the placement names
    // the second unit itself. It comes before the time check because the first ad's close has just
    // stamped lastAdShownTime, so with a 30 second timer the follow-up would be refused.
    if (showDoubleAd || rules.Network == kNetworkMaxSecondInter) {
        // Reset before the attempt, so a follow-up that is not ready is given up and does not turn
        // the next show into a double ad.
        showDoubleAd = false;
        const std::string& unit = kx->ApplovoinInterestitialUnitIDWithoutAdmob;
        if (max && DoubleAdAvailable && max->IsAdReady(svc::AdFormat::Interstitial, unit)) {
            if (closed) InterAdClosedCallBack = std::move(closed);
            // Paused before the ad opens, since a full-screen ad can move the focus and the facade
            // may answer a regained focus with an open ad.
            kx->pauseOpenAdsTemporarily();
            max->ShowAd(svc::AdFormat::Interstitial, unit);
            return true;
        }
        kx->log("Double Ad is Not Loaded.");
        return false;
    }
    if (timeGate && !kx->canShowInterBecauseOfTimeCheck()) {
        kx->log("Cannot Show Ads because of time.");
        return false;
    }
    if (rules.Network == kNetworkAdmob) {
        if (AdmobReady()) {
            if (closed) InterAdClosedCallBack = std::move(closed);
            kx->pauseOpenAdsTemporarily();
            // Set before Show, so that a load or a late answer during the ad neither destroys nor
            // replaces the one on screen.
            admobShowing_ = true;
            AdmobAds()->Show(AdmobInterestitialAd);
            return true;
        }
        kx->log("Admob Inter Ad Failed to Show.");
        FirebaseManager::logAdmobData(Status::AdFailedToShow, kFormat, placement);
        loadInterestitials();
        return false;
    }
    const std::string& unit = kx->ApplovoinInterestitialUnitID;
    // The flag holds what the callbacks reported, IsAdReady what the network says now. Both are
    // needed, as a loaded ad can expire.
    if (max && MaxAdAvailable && max->IsAdReady(svc::AdFormat::Interstitial, unit)) {
        if (closed) InterAdClosedCallBack = std::move(closed);
        kx->pauseOpenAdsTemporarily();
        max->ShowAd(svc::AdFormat::Interstitial, unit);
        return true;
    }
    kx->log("Max Inter Ad Failed to Show.");
    FirebaseManager::logMaxAdData(Status::AdFailedToShow, kFormat, placement);
    loadInterestitials();
    return false;
}

// More than a query: it points interTemp at this placement's section, and a negative answer starts
// a load so that a later call can succeed. Enabled, the session number and the time are not looked
// at.
bool InterestitialsManager::isInterestitialReadyToShow(Placeholders placeholer) {
    Karvex* kx = Karvex::Instance();
    interTemp = PlaceholderReader::Instance().getPlceHolderObj(placeholer);
    if (!kx || !interTemp || !interTemp->Inter) return false;
    bool ready = false;
    if (interTemp->Inter->Network == kNetworkAdmob) {
        ready = AdmobReady();
    } else {
        svc::MaxNetwork* max = MaxAds();
        ready = max && MaxAdAvailable &&
                max->IsAdReady(svc::AdFormat::Interstitial, kx->ApplovoinInterestitialUnitID);
    }
    if (!ready) loadInterestitials();
    return ready;
}

// --- Loads -----------------------------------------------------------------------------------

void InterestitialsManager::loadInterestitials() {
    // May be called repeatedly: it first corrects flags that no longer match the networks, then
    // requests only what the flags show as missing.
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    if (kx->areAdsRemoved()) {
        kx->log("Ads Are Removed.");
        return;
    }
    kx->log("Trying to Load Interestitials.");
    const NetworkFlags& flags = PlaceholderReader::Instance().Flags();
    const Placeholders placement = kx->getPlaceholder_Inter();
    svc::AdmobNetwork* admob = AdmobAds();
    svc::MaxNetwork* max = MaxAds();
    // A held ad that can no longer show (it expired) would otherwise block every later load.
    if (admob && AdmobInterestitialAd && !admobShowing_ && !admob->CanShowAd(AdmobInterestitialAd)) {
        admob->Destroy(std::exchange(AdmobInterestitialAd, 0));
        AdmobAdAvailable = false;
    }
    if (max && MaxAdAvailable &&
        !max->IsAdReady(svc::AdFormat::Interstitial, kx->ApplovoinInterestitialUnitID))
        MaxAdAvailable = false;
    if (max && DoubleAdAvailable &&
        !max->IsAdReady(svc::AdFormat::Interstitial, kx->ApplovoinInterestitialUnitIDWithoutAdmob))
        DoubleAdAvailable = false;

    // The AdMob flag means requested or held. It goes up before the answer, which stops a second
    // request while the first is under way.
    if (flags.areInterAdmob && !AdmobAdAvailable) {
        AdmobAdAvailable = true;
        FirebaseManager::logAdmobData(Status::AdRequest, kFormat, placement);
        loadAdmobInterAd();
    }
    // MaxAdAvailable rises only in the loaded callback, so unlike the AdMob flag it means loaded,
    // not requested.
    if (flags.areInterMax && !MaxAdAvailable && max) {
        max->LoadAd(svc::AdFormat::Interstitial, kx->ApplovoinInterestitialUnitID);
        FirebaseManager::logMaxAdData(Status::AdRequest, kFormat, placement);
    }
    if (flags.DoubleAdsEnabled && !DoubleAdAvailable && max) {
        max->LoadAd(svc::AdFormat::Interstitial, kx->ApplovoinInterestitialUnitIDWithoutAdmob);
        FirebaseManager::logMaxAdData(Status::AdRequest, kFormat, placement);
    }
}

void InterestitialsManager::loadAdmobInterAd() {
    Karvex* kx = Karvex::Instance();
    svc::AdmobNetwork* admob = AdmobAds();
    if (!kx || !admob) {
        // Taken back because no request went out; left up, it would make loadInterestitials treat
        // the unit as pending and never ask again.
        AdmobAdAvailable = false;
        return;
    }
    if (AdmobInterestitialAd && !admobShowing_) admob->Destroy(std::exchange(AdmobInterestitialAd, 0));
    // Lets AdmobLoaded recognise the newest answer: after requests 4 and 5, an ad that arrives for
    // 4 is destroyed.
    const unsigned request = ++admobRequest_;
    AdmobAdAvailable = true;
    // The weak pointer is locked before this is used, so an answer that outlives the manager finds
    // no hand-off and does nothing. Otherwise the work is only posted, and AdmobLoaded runs from
    // Update.
    admob->Load(
        svc::AdFormat::Interstitial, kx->AdmobInterID,
        [weak = std::weak_ptr<AdHandOff>(handOff_), this, request](svc::AdId ad, const svc::AdError* error) {
            // Copied by value, because the posted work runs after this callback has returned and
            // the pointer may no longer be good.
            std::optional<svc::AdError> failure;
            if (error) failure = *error;
            if (auto target = weak.lock())
                target->Post([this, request, ad, failure] { AdmobLoaded(request, ad, failure); });
        });
}

void InterestitialsManager::AdmobLoaded(unsigned request, svc::AdId ad,
                                        const std::optional<svc::AdError>& error) {
    svc::AdmobNetwork* network = AdmobAds();
    if (!network) return;
    if (request != admobRequest_ || admobShowing_) {
        // An answer to an older request, or one while an ad is on screen.
        if (ad) network->Destroy(ad);
        return;
    }
    // A zero id is a failed load. Lowering the flag opens the unit to the next loadInterestitials
    // call; no retry is timed here, unlike on the MAX side.
    if (!ad) {
        Log("AdmobInterHandleFailedToReceiveAd event received with message: " +
            (error ? error->message : std::string()));
        AdmobAdAvailable = false;
        return;
    }
    AdmobInterestitialAd = ad;
    AdmobAdAvailable = true;
    svc::AdmobAdEvents events;
    events.opened = PostTo<>(handOff_, [] { Log("Admob Inter Ad Opened."); });
    events.impression = PostTo<>(handOff_, [] { Log("Admob Inter Ad Impression."); });
    events.clicked =
        PostTo<>(handOff_, [] { FirebaseManager::logAdmobData(Status::AdClick, kFormat, Placement()); });
    events.paid =
        PostTo<const svc::AdmobAdValue&>(handOff_, [this](const svc::AdmobAdValue& v) { AdmobPaid(v); });
    events.closed = PostTo<>(handOff_, [this] { AdmobClosed(); });
    events.failedToShow =
        PostTo<const svc::AdError&>(handOff_, [this](const svc::AdError& e) { AdmobFailedToShow(e); });
    network->SetEvents(ad, std::move(events));
}

void InterestitialsManager::loadMaxAd() {
    Karvex* kx = Karvex::Instance();
    svc::MaxNetwork* max = MaxAds();
    if (!kx || !max) return;
    max->LoadAd(svc::AdFormat::Interstitial, kx->ApplovoinInterestitialUnitID);
    FirebaseManager::logMaxAdData(Status::AdRequest, kFormat, kx->getPlaceholder_Inter());
    if (PlaceholderReader::Instance().Flags().DoubleAdsEnabled)
        max->LoadAd(svc::AdFormat::Interstitial, kx->ApplovoinInterestitialUnitIDWithoutAdmob);
}

// Goes through loadInterestitials, so a unit that loaded during the wait is not requested again
// and nothing is requested if ads were removed meanwhile.
eng::Routine InterestitialsManager::RetryLoad(double seconds) {
    co_await eng::Wait(static_cast<float>(seconds));
    loadInterestitials();
}

// --- AdMob events (from the per-frame step) ----------------------------------------------------

void InterestitialsManager::AdmobPaid(const svc::AdmobAdValue& value) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->setlastAdShownTime(kx->NowUtc());
    kx->setAdShowingAtTheMoment(true);
    FirebaseManager::logAdmobData(Status::AdPaid, kFormat, kx->getPlaceholder_Inter(), &value);
    Karvex_AppsFlyer::trackAdmobRevenue(value, kFormat);
}

void InterestitialsManager::AdmobClosed() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // The showing mark, the held id and the flag have to be cleared before loadInterestitials,
    // which would otherwise take the unit as filled and request nothing.
    admobShowing_ = false;
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && AdmobInterestitialAd)
        admob->Destroy(std::exchange(AdmobInterestitialAd, 0));
    AdmobAdAvailable = false;
    kx->setlastAdShownTime(kx->NowUtc());
    loadInterestitials();
    kx->setAdShowingAtTheMoment(false);
    // Left for Update, so the game's callback runs after the facade has stopped reporting an ad on
    // screen.
    interAdClosed = true;
    kx->enableOpenAdsWhichWereTemporarilyPaused();
}

// No time is stamped, unlike at a close, so an ad that failed to open does not hold back the next
// one.
void InterestitialsManager::AdmobFailedToShow(const svc::AdError& error) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Admob Inter failed to show full screen content: " + error.message);
    admobShowing_ = false;
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && AdmobInterestitialAd)
        admob->Destroy(std::exchange(AdmobInterestitialAd, 0));
    AdmobAdAvailable = false;
    kx->enableOpenAdsWhichWereTemporarilyPaused();
}

// --- MAX callbacks -----------------------------------------------------------------------------

void InterestitialsManager::MaxOnInterstitialLoadedEvent(const std::string& unit, const svc::MaxAdInfo&) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // Only the second unit is recognised by name; any other counts as the first.
    if (unit == kx->ApplovoinInterestitialUnitIDWithoutAdmob)
        DoubleAdAvailable = true;
    else
        MaxAdAvailable = true;
}

// One attempt counter serves both units: a failure of each brings it to 2, and the delay follows
// that count.
void InterestitialsManager::OnMaxLoadFailure(const std::string& unit) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    if (unit == kx->ApplovoinInterestitialUnitIDWithoutAdmob)
        DoubleAdAvailable = false;
    else
        MaxAdAvailable = false;
    ++retryAttempt;
    retryDelay = RetryDelaySeconds(retryAttempt);
    kx->log(fmt::format("Max Inter retry in {} seconds.", retryDelay));
    StartCoroutine(RetryLoad(retryDelay));
}

void InterestitialsManager::MaxOnInterstitialLoadFailedEvent(const std::string& unit,
                                                             const svc::AdError& error) {
    Log(fmt::format("Max Inter failed to load: {} {}", error.code, error.message));
    OnMaxLoadFailure(unit);
}

// Handled like a failed load, with the flag lowered and a delayed request, after lifting the pause
// that Show put on open ads.
void InterestitialsManager::MaxOnInterstitialAdFailedToDisplayEvent(const std::string& unit,
                                                                    const svc::AdError& error,
                                                                    const svc::MaxAdInfo&) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log(fmt::format("Max Inter failed to display: {} {}", error.code, error.message));
    kx->enableOpenAdsWhichWereTemporarilyPaused();
    OnMaxLoadFailure(unit);
}

void InterestitialsManager::MaxOnInterstitialDisplayedEvent(const std::string&, const svc::MaxAdInfo&) {
    Log("Max Inter Displayed.");
}

void InterestitialsManager::MaxOnInterstitialClickedEvent(const std::string&, const svc::MaxAdInfo& info) {
    FirebaseManager::logMaxAdData(Status::AdClick, kFormat, Placement(), &info);
}

void InterestitialsManager::MaxOnAdRevenuePaidEvent(const std::string&, const svc::MaxAdInfo& info) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->MaxImpressionReport(info);
    kx->setlastAdShownTime(kx->NowUtc());
    kx->setAdShowingAtTheMoment(true);
    FirebaseManager::logMaxAdData(Status::AdPaid, kFormat, kx->getPlaceholder_Inter(), &info);
    Karvex_AppsFlyer::trackMaxRevenue(info, kFormat);
}

void InterestitialsManager::MaxOnInterstitialHiddenEvent(const std::string& unit, const svc::MaxAdInfo&) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Max Inter Closed.");
    kx->setlastAdShownTime(kx->NowUtc());
    kx->setAdShowingAtTheMoment(false);
    // The game hears of the close before a double ad is tried, so its callback belongs to the
    // first of the two ads.
    if (AdCallback callback = std::exchange(InterAdClosedCallBack, nullptr)) callback();
    kx->enableOpenAdsWhichWereTemporarilyPaused();
    // The second unit ends the chain: it reloads and returns, so one double ad cannot ask for
    // another.
    if (unit == kx->ApplovoinInterestitialUnitIDWithoutAdmob) {
        DoubleAdAvailable = false;
        loadInterestitials();
        return;
    }
    MaxAdAvailable = false;
    // No reload is requested in this branch: when the follow-up closes, both flags are down and
    // loadInterestitials asks for both units.
    if (interTemp && interTemp->Inter && interTemp->Inter->DoubleAds &&
        interTemp->Inter->Network != kNetworkMaxSecondInter) {
        showDoubleAd = true;
        ShowInterestitial({});
    } else {
        loadInterestitials();
    }
}

}  // namespace trove
