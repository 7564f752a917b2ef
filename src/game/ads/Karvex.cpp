/*
 * Gives the game one entry point to ads, consent, analytics and the hand-over to the main scene.
 * Start-up loads the built-in configuration, counts the session and runs the consent flow, whose
 * outcomes, refusal included, lead on to the Firebase start. Show calls record the placement,
 * check their gates and pass on to the manager registered in formats; a missing manager is an
 * ordinary refusal. Requests left as flags are carried out by Update. The instance survives scene
 * loads, and full-screen shows are refused until initKarvex has run.
 */
#include "game/ads/Karvex.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/AdsShared.h"
#include "game/ads/KarvexLog.h"
#include "game/ads/KarvexServices.h"
#include "game/ads/Karvex_AppsFlyer.h"
#include "game/ads/PlaceholderReader.h"
#include "services/Consent.h"

#include <fmt/format.h>

#include <climits>

namespace trove {

namespace {

// Only a stored 1 counts as removed; a missing key or any other value leaves ads on.
constexpr const char* kRemoveAdsKey = "RemoveAds";
constexpr const char* kLtvKey = "userLevelLTV";
// Counted from the call to enableOpenAdsWhichWereTemporarilyPaused, which leaves time for the
// focus change as the other ad closes.
constexpr float kOpenAdPauseSeconds = 15.f;

const char* Bool(bool b) {
    return b ? "True" : "False";
}

}  // namespace

// --- Lifecycle -------------------------------------------------------------------------------

void Karvex::Awake() {
    // A duplicate leaves before it touches the shared state below; the other lifecycle methods
    // compare instance with this for the same reason.
    if (instance && instance != this) {
        // One facade per run: the copy that came with a reloaded first scene goes.
        GetScene().Destroy(GetGameObject());
        return;
    }
    instance = this;
    // Static state outlives the object, so a new facade has to reopen this latch or
    // StartOpenAdLogic would refuse its first call.
    FirebaseManager::canCallStartUpScene = true;
    // A new launch asks for consent afresh.
    AdRequests::refusedByConsent = false;
    GetEngine().Scenes().DontDestroyOnLoad(GetGameObject());
    // Gives the time check a starting point: until the first ad, the interval counts from the
    // launch.
    lastAdShownTime = NowUtc();
    if (EnableByteBrew)
        log("ByteBrew is Enabled.");
    else
        log("ByteBrew is Disabled.");
}

void Karvex::OnEnable() {
    // A rejected duplicate must not subscribe, or scene and focus events would be handled twice.
    if (instance != this) return;
    sceneLoadedId_ =
        GetEngine().Scenes().sceneLoaded.Add([this](eng::Scene& scene) { OnSceneLoaded(scene); });
    focusId_ = GetEngine().focusChanged.Add([this](bool gained) { OnApplicationFocus(gained); });
}

void Karvex::OnDisable() {
    // The exchange zeroes the id as it hands it over, so a repeated OnDisable removes nothing.
    if (sceneLoadedId_) GetEngine().Scenes().sceneLoaded.Remove(std::exchange(sceneLoadedId_, 0));
    if (focusId_) GetEngine().focusChanged.Remove(std::exchange(focusId_, 0));
}

void Karvex::OnDestroy() {
    // A rejected duplicate is destroyed as well and must leave the live facade's pointer alone.
    if (instance == this) instance = nullptr;
}

void Karvex::Start() {
    if (instance != this) return;
    // The built-in configuration first; the start values below then win over its "Configs" until
    // the remote document is applied.
    PlaceholderReader::Instance().getfromFile(GetEngine().GetResources(), settings);
    log("Start Method Called.");
    StartCoroutine(BackgroundMainMenuLoad());
    SDKStartTime_ = NowUtc();
    eng::SettingsStore& prefs = GetEngine().Settings();
    // Both start from the stored total: the cache is the base for the next addition, and
    // userLevelLTV_ is the latest result.
    userLevelLTV_ = previousOnedayAdRevenueCache_ = prefs.GetFloat(kLtvKey, 0.f);
    currentActiveSceneName = SplashSceneName;

    settings.DoubleBannerAds = false;
    settings.EnableNoInternetCheck = false;
    AdShowingAtTheMoment = false;
    settings.EnableQualityControl = true;
    lastAdShownTime = NowUtc();
    // With 0 the interstitial time check passes as soon as any time has gone by since the last ad.
    settings.adTimerInter = 0;
    settings.enableFirebaseLogs = true;
    // initKarvex may already have run this frame (the bridge's start can come first): its state
    // stays, or every later show would be refused for the rest of the run.
    if (!initOnce_) AdsSDKInitialized = false;
    settings.UserReviewLevelNo = 3;
    settings.maxWaitToShowOpenAd = 10.f;
    settings.isTestModeEnabled = false;
    settings.EnableForceUpdate = true;
    if (!initOnce_) SDKInitCallSent = false;
    bannerCalledBeforeInit = bannerHideCallSent = bigBannerHideCallSent = false;
    bannerBeingShown = BigbannerBeingShown = false;
    OpenAdCheck_BannerBeingShown = OpenAdCheck_BigBannerBeingShown = false;

    // Read, like the session count below, before the consent flow begins: without a consent
    // service that flow reaches StartFirebaseInitializations within this very call.
    _areAdsRemoved = prefs.GetInt(kRemoveAdsKey, 0) == 1;
    CountSession();
    StartConsentFlow();
}

// --- Consent -----------------------------------------------------------------------------------

void Karvex::StartConsentFlow() {
    svc::ConsentInformation* consent = svc::CurrentConsent();
    // A missing service takes the error path instead of stopping, so the rest of the start-up
    // still happens.
    if (!consent) {
        OnConsentInfoUpdated(svc::FormError{0, "no consent service"});
        return;
    }
    // The answer may come after the facade has gone. The handle then resolves to null and the
    // answer is ignored.
    const eng::Handle<Karvex> self(this);
    consent->Update({.tagForUnderAgeOfConsent = isChildDirected},
                    [self](const std::optional<svc::FormError>& error) {
                        if (Karvex* kx = self.Resolve()) kx->OnConsentInfoUpdated(error);
                    });
}

void Karvex::OnConsentInfoUpdated(const std::optional<svc::FormError>& error) {
    svc::ConsentInformation* consent = svc::CurrentConsent();
    if (error || !consent) {
        log("Error in OnConsentInfoUpdated " + (error ? error->message : std::string("no consent service")));
        // Set wherever nothing more will be asked of the player, errors included, and before the
        // Firebase start is requested.
        consentSettled_ = true;
        StartFirebaseInitializations();
        return;
    }
    log("Consent information updated.");
    const eng::Handle<Karvex> self(this);
    consent->LoadAndShowConsentFormIfRequired([self](const std::optional<svc::FormError>& formError) {
        if (Karvex* kx = self.Resolve()) kx->OnConsentFormDismissed(formError);
    });
}

void Karvex::OnConsentFormDismissed(const std::optional<svc::FormError>& error) {
    consentSettled_ = true;
    if (error) {
        KarvexLog::error("Consent form error: " + error->message);
        StartFirebaseInitializations();
        return;
    }
    // Asked again after the form, since the player's answer may have changed it. A service that is
    // absent at this point counts as a refusal.
    const svc::ConsentInformation* consent = svc::CurrentConsent();
    if (consent && consent->CanRequestAds()) {
        log("Consent allows ad requests.");
        StartFirebaseInitializations();
        return;
    }
    // The player said no to ads, not to the game: analytics and the remote configuration still
    // start (they request no ad), the start-up goes on to the home screen, and no ad network is
    // reached for the rest of the launch.
    AdRequests::refusedByConsent = true;
    log("Consent does not allow ad requests; starting analytics without ads.");
    StartFirebaseInitializations();
}

// Reads true until consent is refused, so also while the flow is still open; consentSettled_ tells
// the two cases apart.
bool Karvex::AdRequestsAllowed() const {
    return !AdRequests::refusedByConsent;
}

// Without a tracking prompt the consent flow alone requests the Firebase start. With one, this can
// be a second request, which Update recognises and does not repeat.
void Karvex::ATTStatusRecieved(int status) {
    trackingAnswered_ = true;
    if (status != svc::TrackingAuthorization::kNoTrackingPrompt) StartFirebaseInitializations();
    log("ByeBrew Initiated...");
}

void Karvex::StartOpenAdLogic(std::string_view msg) {
    // The first caller in a launch wins and later ones are only logged. FirebaseBackup relies on
    // this, as it calls after its five seconds without checking whether the start-up has already
    // gone on.
    if (!FirebaseManager::canCallStartUpScene) {
        log("Cannot Call StartOpenAdLogic because of the check.: " + std::string(msg));
        return;
    }
    auto section = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::OpenAdsName);
    // A missing section, or any network other than AdMob, selects the MAX manager.
    const bool admob = section && section->OpenAd && section->OpenAd->Network == kNetworkAdmob;
    OpenAds* manager = admob ? formats.admobOpenAds : formats.maxOpenAds;
    // Closed before the manager starts, so a call that comes back here from inside it is turned
    // away.
    FirebaseManager::canCallStartUpScene = false;
    log("StartOpenAdLogic: " + std::string(msg));
    if (manager)
        manager->StartOpenAdFuntionality();
    else
        log("Open ad manager is missing; the ad networks are not started.");
}

void Karvex::startFirebaseBackupCoroutine() {
    StartCoroutine(FirebaseBackup());
}

eng::Routine Karvex::FirebaseBackup() {
    co_await eng::Wait(5.f);
    log("Firebase Not initialized timely, overriding Firebase.");
    StartOpenAdLogic("Call from Timer Logic");
}

eng::Routine Karvex::BackgroundMainMenuLoad() {
    co_await eng::NextFrame();
    // A load that is already under way is left alone; a second one would replace the operation
    // that the hold and release calls act on.
    if (SceneSwitchasyncOperation) co_return;
    // Only a start on the first scene hands over to the main scene; a facade that comes up in
    // another scene (the ads sample) leaves the scenes alone.
    eng::SceneManager& scenes = GetEngine().Scenes();
    const eng::Scene* active = scenes.ActiveScene();
    if (!active || active->Name() != SplashSceneName || MainMenuSceneName.empty() ||
        !scenes.IsRegistered(MainMenuSceneName)) {
        log("No MainMenu is loaded in the background here.");
        co_return;
    }
    SceneSwitchasyncOperation = scenes.LoadSceneAsync(MainMenuSceneName);
    // Applied at once, because the game or the splash may have spoken before the operation
    // existed. Their wishes are kept in the two flags until then.
    ApplyMainMenuActivation();
    log("Call sent to load MainMenu");
}

void Karvex::setMainmenuScene() {
    // Recorded even when there is no operation yet, so that BackgroundMainMenuLoad can honour it
    // when the load starts.
    mainMenuReleased_ = true;
    if (SceneSwitchasyncOperation) {
        ApplyMainMenuActivation();
        log("Call sent to Show MainMenu ");
    } else {
        log("SceneSwitchasyncOperation is Null ");
    }
}

void Karvex::HoldMainMenuForSplash() {
    splashHoldsMainMenu_ = true;
    ApplyMainMenuActivation();
}

void Karvex::ReleaseMainMenuForSplash() {
    splashHoldsMainMenu_ = false;
    ApplyMainMenuActivation();
}

// Activation needs the game's release and no splash hold, in whichever order they come. If the
// release arrives during a hold, the scene stays back until ReleaseMainMenuForSplash runs. Without
// an operation this does nothing.
void Karvex::ApplyMainMenuActivation() {
    if (SceneSwitchasyncOperation)
        SceneSwitchasyncOperation->allowSceneActivation = mainMenuReleased_ && !splashHoldsMainMenu_;
}

void Karvex::CountSession() {
    eng::SettingsStore& prefs = GetEngine().Settings();
    // A damaged saved count starts over rather than going negative or wrapping.
    int saved = prefs.GetInt(kSessionKey, SDKsessionNumber);
    // A saved 4 makes this session 5, while a saved -3 or INT_MAX makes it session 1. Adding one
    // to INT_MAX would be signed overflow, which is undefined.
    if (saved < 0 || saved == INT_MAX) saved = 0;
    SDKsessionNumber = saved + 1;
    prefs.SetInt(kSessionKey, SDKsessionNumber);
    log("User Session No is " + std::to_string(SDKsessionNumber));
}

// Carries out requests that were left as flags. Each exchange reads and clears in one step, so a
// request raised during the handling survives to the next frame, and several raised before one
// frame are handled once.
void Karvex::Update() {
    if (instance != this) return;
    if (removeAdsRequested_.exchange(false)) {
        // Stored as well as applied, so that Start finds the removal at the next launch. The
        // banners are hidden here because one already on screen would otherwise stay up.
        GetEngine().Settings().SetInt(kRemoveAdsKey, 1);
        hideBanner();
        hideBigBanner();
        _areAdsRemoved = true;
    }
    if (startAnalytics_.exchange(false)) {
        // Consent and the tracking answer may both ask; the service starts once a launch.
        if (std::exchange(analyticsStarted_, true)) {
            log("Firebase is already starting; the request is not repeated.");
        } else {
            log("Firebase start requested.");
            FirebaseManager::InitializeFirebase(GetEngine(), *this);
        }
    }
    if (openStoreReview_.exchange(false)) log("Store review requested.");
    if (logLTV_.exchange(false)) updateUserLevelLTVOnMainThread();
}

double Karvex::NowUtc() const {
    return GetEngine().GetPlatform().NowUtcPrecise();
}

bool Karvex::getEnableLogs() const {
    return KarvexLog::Enabled();
}

void Karvex::setEnableLogs(bool flg) {
    KarvexLog::SetEnabled(flg);
}

// --- Init ------------------------------------------------------------------------------------

void Karvex::initKarvex(svc::AdmobAdPosition AdmobBannerPosition, svc::MaxBannerPosition bannerPosition,
                        bool /*isDefaultBannerAdaptive*/) {
    // Only the first call counts; later ones are ignored together with the positions they bring.
    if (initOnce_) return;
    eng::LogInfo("SDK VERSION: {}", sdkVersion);
    // The managers get their positions first, because the early banner further down reads them
    // back from the managers.
    if (formats.maxBanners) formats.maxBanners->SetInitialBanner(bannerPosition);
    if (formats.admobBanners)
        formats.admobBanners->SetInitialBanner(svc::kAdmobStandardBanner, AdmobBannerPosition);
    if (settings.EnableQualityControl) log("QC Started");
    initOnce_ = true;
    logEventWithStringValueParameter("SDKInfo", "Version", sdkVersion);
    if (!settings.EnableForceUpdate) log("App Update is Disabled.");
    // The two marks go up together, and Start leaves them alone if this has already run.
    // Interstitials test one of them and rewarded ads the other, so raising a single mark would
    // open only some of the formats.
    SDKInitCallSent = true;
    AdsSDKInitialized = true;
    if (EnableBannerOnInit || bannerCalledBeforeInit) {
        log("Show Banner Called Before Init.");
        // The managers' own size and positions are used; this call's values step in only where a
        // manager is missing.
        const svc::AdmobAdSize size = formats.admobBanners ? formats.admobBanners->CurrentSimpleBannerSize()
                                                           : svc::kAdmobStandardBanner;
        const svc::AdmobAdPosition admobPosition =
            formats.admobBanners ? formats.admobBanners->CurrentSimpleBannerPosition() : AdmobBannerPosition;
        const svc::MaxBannerPosition maxPosition =
            formats.maxBanners ? formats.maxBanners->CurrentSimpleBannerPosition() : bannerPosition;
        ShowBanner(Placeholder_Banner, size, admobPosition, maxPosition);
        bannerCalledBeforeInit = false;
        if (sdkInitCallback_) sdkInitCallback_();
    }
    // A missing key reads as 0 and leaves the check off; only a stored 1 turns it on.
    settings.EnableNoInternetCheck = GetEngine().Settings().GetInt("EnableNoInternetCheck", 0) == 1;
    log(std::string("Internet Check Value is ") + Bool(settings.EnableNoInternetCheck));
}

bool Karvex::RefuseBeforeInit() {
    // A show before init is a start-up race, not a reason to end the player's game: it is
    // refused, and the caller goes on as after any ad that could not show.
    log(kNotInitialized);
    return false;
}

// --- Gates -----------------------------------------------------------------------------------

bool Karvex::canShowInterBecauseOfTimeCheck() const {
    // The comparison is strict: with a timer of 30, an elapsed 30 is still refused and 30.1
    // passes. With a timer of 0, any positive elapsed time is enough.
    const double elapsed = NowUtc() - lastAdShownTime;
    const bool open = elapsed > static_cast<double>(settings.adTimerInter);
    log(fmt::format("LastAdShow Time: {}/{} So Returning: {}", elapsed, settings.adTimerInter, Bool(open)));
    return open;
}

void Karvex::pauseOpenAdsTemporarily() {
    // Stays set until ReenableOpenAds has run its course, so a pause has to be followed by
    // enableOpenAdsWhichWereTemporarilyPaused, or no open ad will appear on resume.
    pauseOpenAds_ = true;
    log("Temporary OpenAds Paused Enabled");
}

void Karvex::enableOpenAdsWhichWereTemporarilyPaused() {
    log("Enabling OpenAds which were temporarily paused.");
    // Restarts the wait instead of letting two run side by side: calls at 0 and 10 seconds lift
    // the pause at 25, not at 15.
    if (reenableOpenAds_) StopCoroutine(reenableOpenAds_);
    reenableOpenAds_ = StartCoroutine(ReenableOpenAds());
}

eng::Routine Karvex::ReenableOpenAds() {
    co_await eng::Wait(kOpenAdPauseSeconds);
    pauseOpenAds_ = false;
    // Cleared so that the next call does not try to stop a routine that has already finished.
    reenableOpenAds_ = {};
    log("Temporary OpenAds Paused Disabled");
}

bool Karvex::getShowMultipleOpenAds() const {
    auto section = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::OpenAdsName);
    // A configuration without the section reads as no, the same answer as ShowOnResume being off.
    if (!section || !section->OpenAd) {
        log("OpenAds Json Object is Null. Check JSON");
        return false;
    }
    return section->OpenAd->ShowOnResume;
}

void Karvex::OnApplicationFocus(bool hasFocus) {
    // The first focus change after a banner click starts the countdown, whether focus was lost or
    // gained, and uses up the mark so that later changes do not restart it.
    if (isBannerClicked) {
        isBannerClicked = false;
        enableOpenAdsWhichWereTemporarilyPaused();
    }
    if (!hasFocus) {
        log("The App is in Bckground");
        return;
    }
    log("The App is No Longer in Bckground");
    // The pause is what keeps the return from another full-screen ad from being taken for a return
    // to the app. Before initialisation the refusal is silent, as nothing could be shown yet.
    if (!AdsSDKInitialized || pauseOpenAds_) {
        if (pauseOpenAds_) log("Cannot Show Open Ads because they are Temporarily Disabled.");
        return;
    }
    auto section = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::OpenAdsName);
    if (!section || !section->OpenAd) {
        log("OpenAds OnResume Json Object is Null. Check JSON");
        return;
    }
    if (!section->OpenAd->ShowOnResume) {
        log("OpenAds OnResume are Disabled from Json");
        return;
    }
    // The same choice of manager as in StartOpenAdLogic, made again on each resume so that a
    // changed configuration takes effect.
    OpenAds* manager = section->OpenAd->Network == kNetworkAdmob ? formats.admobOpenAds : formats.maxOpenAds;
    if (!manager) {
        log("Open ad manager is missing; no open ad on resume.");
        return;
    }
    manager->checkForOpenAdsOnStateChanged(true);
}

void Karvex::OnSceneLoaded(eng::Scene&) {
    // The active scene is asked, not the one just loaded, because a loaded scene need not be the
    // active one. The old name stays when there is none.
    if (eng::Scene* active = GetEngine().Scenes().ActiveScene()) currentActiveSceneName = active->Name();
}

// --- Ad break --------------------------------------------------------------------------------

void Karvex::setAdBreakCallBack(Callback YourAdBreakFuntion, bool runOnlyOnce) {
    // The setting is tested only when a callback is set; a break timer that is already running
    // does not look at it again.
    if (!settings.EnableAdBreak) {
        log("AdBreak is Disabled..Make sure it is enabled.");
        return;
    }
    adBreakCallback_ = std::move(YourAdBreakFuntion);
    // Setting a callback again also restarts the timer, so two break routines never run side by
    // side from here.
    if (adBreak_) StopCoroutine(adBreak_);
    adBreak_ = StartCoroutine(AdBreak(runOnlyOnce));
    log("AdBreak Started");
}

eng::Routine Karvex::AdBreak(bool runOnlyOnce) {
    // The timer value is read at the start of each round, so a change made during a wait applies
    // from the next round.
    co_await eng::Wait(static_cast<float>(settings.AdBreakTimer));
    // Copied: the callback may set a new one.
    if (Callback callback = adBreakCallback_) callback();
    if (!runOnlyOnce) {
        // Each round is a new routine whose handle replaces the old one, so stopAdBreakLogic
        // reaches the round that is waiting.
        adBreak_ = StartCoroutine(AdBreak(false));
        log("AdBreak Timer Restarted.");
    }
    log("AdBreak Set to Run Only Once.");
}

void Karvex::stopAdBreakLogic() {
    if (adBreak_) {
        StopCoroutine(adBreak_);
        // Cleared so that a second stop finds nothing to stop and only logs.
        adBreak_ = {};
        log("AdBreak Stopped.");
    } else {
        log("No AdBreak to Stop.");
    }
}

// --- Interstitials ---------------------------------------------------------------------------

bool Karvex::ShowInterestitial(Placeholders placeHolderName, Callback interAdClosed) {
    // A standard exception from a manager ends here as an ordinary refusal, so the caller goes on
    // as after any ad that did not show.
    try {
        if (!isInternetAvailable()) {
            log("No Internet to Show Inter Ads");
            return false;
        }
        // Has to be set before the manager is called, because Show reads the placement from the
        // facade and not from a parameter. When offline, the previous placement stays.
        Placeholder_Inter = placeHolderName;
        log("Trying to show ad for " + std::string(PlaceholderName(placeHolderName)));
        if (!AdsSDKInitialized) return RefuseBeforeInit();
        if (!formats.interstitials) {
            log("Interstitial manager is missing.");
            return false;
        }
        return formats.interstitials->ShowInterestitial(std::move(interAdClosed));
    } catch (const std::exception& e) {
        log(std::string("Exception While Showing Inter ") + e.what());
        return false;
    }
}

bool Karvex::ShowInterestitialWithNoAdDelay(Placeholders placeHolderName, Callback interAdClosed) {
    try {
        // Set first for the same reason as in ShowInterestitial; only the time check is left out
        // further down the path.
        Placeholder_Inter = placeHolderName;
        log("Trying to show ad for " + std::string(PlaceholderName(placeHolderName)));
        if (!AdsSDKInitialized) return RefuseBeforeInit();
        if (!formats.interstitials) {
            log("Interstitial manager is missing.");
            return false;
        }
        return formats.interstitials->ShowInterestitialWithNoAdDelay(std::move(interAdClosed));
    } catch (const std::exception& e) {
        log(std::string("Exception While Showing Inter ") + e.what());
        return false;
    }
}

bool Karvex::isInterestitialAvailable(Placeholders placeholder) {
    // Asking has an effect: when nothing is ready the manager starts a load, so an early question
    // gives the ad time to arrive.
    return formats.interstitials && formats.interstitials->isInterestitialReadyToShow(placeholder);
}

// --- Rewarded --------------------------------------------------------------------------------

void Karvex::showRewardedVideoAds(Placeholders placeHolderName, Callback rewardedAdCompleted,
                                  Callback rewardedFailedCallback) {
    try {
        Placeholder_RV = placeHolderName;
        log("Trying to show ad for " + std::string(PlaceholderName(placeHolderName)));
        if (!SDKInitCallSent) {
            if (!AdsSDKInitialized) RefuseBeforeInit();
            return;
        }
        if (!isInternetAvailable()) {
            _ShowAndroidToastMessage("Rewarded Videos are Not Available. Check your Internet Connection.");
            return;
        }
        // A second tap while the video plays (or in the same frame) is not a second request.
        if (formats.rewardedVideo && formats.rewardedVideo->isShowingRewardedVideo()) {
            log("A rewarded video is already on screen.");
            return;
        }
        // The callbacks are handed over only here, after the checks. A missing manager counts as
        // not shown, so the player gets the same message as for an ad that is not ready.
        const bool shown =
            formats.rewardedVideo && formats.rewardedVideo->showRewardedVideoAds(
                                         std::move(rewardedAdCompleted), std::move(rewardedFailedCallback));
        if (!formats.rewardedVideo) log("Rewarded video manager is missing.");
        if (!shown)
            _ShowAndroidToastMessage("Rewarded Videos are Not Available. Check your internet connection.");
    } catch (const std::exception& e) {
        log(std::string("Exception While Showing RVs ") + e.what());
    }
}

void Karvex::showRVInter(Placeholders placeHolderName, Callback rewardedAdCompleted,
                         Callback rewardedFailedCallback) {
    try {
        Placeholder_RVInter = placeHolderName;
        if (!SDKInitCallSent) {
            if (!AdsSDKInitialized) RefuseBeforeInit();
            return;
        }
        if (!isInternetAvailable()) {
            _ShowAndroidToastMessage("Rewarded Videos are Not Available. Check your internet connection.");
            return;
        }
        // The rules come from one shared section and not from the placement's own, so switching it
        // off or changing its network affects all placements alike.
        auto section = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::RVIntersName);
        if (!section || !section->RVInter || !section->RVInter->Enabled) {
            log("Rewarded Inters are Nor Admob or They are Not Enabled.");
            return;
        }
        // Any network other than AdMob is served with an ordinary rewarded video, which goes
        // through that method's own checks and records the placement in Placeholder_RV too.
        if (section->RVInter->Network != kNetworkAdmob) {
            showRewardedVideoAds(placeHolderName, std::move(rewardedAdCompleted),
                                 std::move(rewardedFailedCallback));
            return;
        }
        const bool shown =
            formats.rewardedInterstitial &&
            formats.rewardedInterstitial->showAdmobRVInter(placeHolderName, std::move(rewardedAdCompleted),
                                                           std::move(rewardedFailedCallback));
        if (!formats.rewardedInterstitial) log("Rewarded interstitial manager is missing.");
        if (!shown)
            _ShowAndroidToastMessage("Rewarded Videos are Not Available. Check your Internet Connection.");
    } catch (const std::exception& e) {
        log(std::string("Exception While Showing RV Inter ") + e.what());
    }
}

bool Karvex::isRewardedVideoAvailable(Placeholders placeholder) {
    return formats.rewardedVideo && formats.rewardedVideo->isRewardedVideoAdAvailable(placeholder);
}

bool Karvex::isRewardedInterestitialAvailble() {
    return formats.rewardedInterstitial && formats.rewardedInterstitial->isRewardedIntertitialAvailable();
}

void Karvex::enabelRVInterAds() {
    // The holder is found by name, so renaming the object turns this call into a log line without
    // an error.
    if (eng::GameObject* holder = GetGameObject().Find("RVInterObj")) {
        holder->SetActive(true);
        log("Rewarded interstitials enabled.");
    } else {
        log("RVInterObj is missing; no rewarded interstitials.");
    }
}

// --- Banners ---------------------------------------------------------------------------------

void Karvex::ShowBanner(Placeholders BannerAdPlaceholderName, svc::AdmobAdSize AdmobAdsize,
                        svc::AdmobAdPosition AdmobAdPosition, svc::MaxBannerPosition bannerPosition) {
    try {
        if (!isInternetAvailable()) {
            log("No Internet to Show Banner Ads");
            return;
        }
        // The placement is only recorded here; the rules come from the shared banner section,
        // whichever placement is passed.
        Placeholder_Banner = BannerAdPlaceholderName;
        auto section = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::BannerName);
        if (!section || !section->SimpleBanner) {
            log("Banners Json Object is Null. Check JSON");
            return;
        }
        const AdType& rules = *section->SimpleBanner;
        if (!rules.Enabled) {
            log("Banners are Disabled from Json");
            return;
        }
        if (SDKsessionNumber < rules.StartFromSession) {
            log(fmt::format("Banners Cannot be Shown Due to Session Number.{}/{}", rules.StartFromSession,
                            SDKsessionNumber));
            return;
        }
        // The networks use different position types, which is why callers pass both and one goes
        // unused. Size and Expandable reach AdMob only, Adaptive reaches both.
        if (rules.Network == kNetworkAdmob) {
            if (formats.admobBanners)
                formats.admobBanners->ShowBanner(AdmobAdsize, AdmobAdPosition, rules.Expandable,
                                                 rules.Adaptive);
            else
                log("AdMob banner manager is missing.");
        } else if (formats.maxBanners) {
            formats.maxBanners->ShowBanner(bannerPosition, rules.Adaptive);
        } else {
            log("MAX banner manager is missing.");
        }
    } catch (const std::exception& e) {
        log(std::string("Exception While Showing Banner ") + e.what());
    }
}

void Karvex::showBigBanner(Placeholders BannerAdPlaceholderName, svc::AdmobAdPosition AdmobAdPosition,
                           svc::MaxBannerPosition bannerPosition) {
    try {
        if (!isInternetAvailable()) {
            log("No Internet to Show MRect Banner Ads");
            return;
        }
        // Recorded before the remaining gates, so the placement changes even when the show is then
        // refused.
        Placeholder_BigBanner = BannerAdPlaceholderName;
        if (!AdsSDKInitialized) {
            RefuseBeforeInit();
            return;
        }
        auto section = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::MrectName);
        if (!section || !section->MedRect) {
            log("MedRect Json Object is Null. Check JSON");
            return;
        }
        // A reference into the section, which stays valid because the local shared pointer holds
        // the section until the method ends.
        const AdType& rules = *section->MedRect;
        if (!rules.Enabled) {
            log("MedRect are Disabled from Json");
            return;
        }
        if (SDKsessionNumber < rules.StartFromSession) {
            log("MedRect Cannot be Shown Due to Session Number.");
            return;
        }
        if (rules.Network == kNetworkAdmob) {
            if (formats.admobBanners) formats.admobBanners->showBigBanner(AdmobAdPosition);
        } else if (formats.maxBanners) {
            formats.maxBanners->showBigBanner(bannerPosition);
        }
    } catch (const std::exception& e) {
        log(std::string("Exception While Showing BigBanner ") + e.what());
    }
}

void Karvex::hideBanner() {
    // Both managers are asked, since the configured network may have changed after the banner went
    // up.
    if (formats.admobBanners) formats.admobBanners->hideBanner();
    if (formats.maxBanners) formats.maxBanners->hideBanner();
}

void Karvex::hideBigBanner() {
    if (formats.admobBanners) formats.admobBanners->hideBigBanner();
    if (formats.maxBanners) formats.maxBanners->hideBigBanner();
}

// --- Analytics pass-through ------------------------------------------------------------------

void Karvex::logEvent(std::string_view eventName) {
    FirebaseManager::logEvent(eventName);
}

void Karvex::logEventWithStringValueParameter(std::string_view eventName, std::string_view parameterName,
                                              std::string_view parameterValue) {
    FirebaseManager::logEventWithStringValueParameter(eventName, parameterName, parameterValue);
}

void Karvex::logEventWithIntValueParameter(std::string_view eventName, std::string_view parameterName,
                                           int64_t parameterValue) {
    FirebaseManager::logEventWithIntValueParameter(eventName, parameterName, parameterValue);
}

void Karvex::logLevelProgression(FirebaseManager::LevelStatus levelStatus,
                                 FirebaseManager::LevelType levelType, int LevelNumber,
                                 FirebaseManager::LevelFailReason levelFailReason) {
    FirebaseManager::logLevelProgression(levelStatus, levelType, LevelNumber, levelFailReason);
}

void Karvex::logPowerUpUsage(FirebaseManager::PowerUpNames PowerUpNameStanderdized,
                             std::string_view powerUpNameAsPerGame) {
    FirebaseManager::logPowerUpUsage(PowerUpNameStanderdized, powerUpNameAsPerGame);
}

int64_t Karvex::getRemoteLong(const std::string& key, int64_t DefaultValue) {
    return FirebaseManager::getRemoteLong(key, DefaultValue);
}

bool Karvex::getRemoteValuebool(const std::string& key, bool DefaultValue) {
    return FirebaseManager::getRemoteValuebool(key, DefaultValue);
}

double Karvex::getValueDouble(const std::string& key, double DefaultValue) {
    return FirebaseManager::getValueDouble(key, DefaultValue);
}

std::string Karvex::getValueString(const std::string& key, const std::string& DefaultValue) {
    return FirebaseManager::getValueString(key, DefaultValue);
}

void Karvex::setFirebaseRemoteFuntionsForGameLogic(
    FirebaseManager::CustomDefaultsHook _customRemoteValuesFuntion,
    FirebaseManager::GameLogicHook PullGameLogicRemoteFuntion) {
    FirebaseManager::setFirebaseRemoteValuesGameLogicFN(std::move(_customRemoteValuesFuntion),
                                                        std::move(PullGameLogicRemoteFuntion));
}

void Karvex::updateUserLevelLTV(double value, std::string_view format) {
    {
        // Callable from any thread: the lock covers the sum and the format, and the settings and
        // analytics work is left to Update. Reports between two frames add up, so 0.01 and then
        // 0.02 give 0.03 under the format of the last one.
        std::lock_guard lock(ltvMutex_);
        AdRevenueByFormat_ += value;
        AdFormat_ = std::string(format);
    }
    // Raised once the amount is in place, so Update cannot see the flag before the revenue it
    // announces.
    logLTV_ = true;
}

void Karvex::updateUserLevelLTVOnMainThread() {
    double revenue;
    std::string format;
    {
        std::lock_guard lock(ltvMutex_);
        // Taking the sum and zeroing it under one lock means that a report arriving meanwhile is
        // counted once, in this run or the next.
        revenue = std::exchange(AdRevenueByFormat_, 0.0);
        format = AdFormat_;
    }
    // With 1.50 stored and 0.25 collected, the new total is 1.75. The event receives 1.50 and 1.75
    // as the values before and after, and only then does the cache move up to 1.75, so that order
    // has to stay.
    userLevelLTV_ = previousOnedayAdRevenueCache_ + revenue;
    GetEngine().Settings().SetFloat(kLtvKey, static_cast<float>(userLevelLTV_));
    FirebaseManager::LogTcpaFirebaseAdRevenueEvent(previousOnedayAdRevenueCache_, userLevelLTV_, format);
    previousOnedayAdRevenueCache_ = userLevelLTV_;
}

void Karvex::MaxImpressionReport(const svc::MaxAdInfo& info) {
    // Until Firebase can be used, a report is dropped and not queued for later.
    if (!FirebaseManager::_FirebaseOkToUse) return;
    FirebaseManager::logEventWithParameters("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                              {"ad_source", info.NetworkName},
                                                              {"ad_unit_name", info.AdUnitIdentifier},
                                                              {"ad_format", info.AdFormat},
                                                              {"value", info.Revenue},
                                                              {"currency", std::string("USD")}});
}

void Karvex::applyTestMode() {
    // Replaces the AdMob ids only; the MAX units keep theirs. The interstitial manager reads its
    // id at the moment of the request, so an ad requested before this call still uses the old one.
    if (!settings.isTestModeEnabled) return;
    AdmobBannerID = AdmobBigBannerID = "ca-app-pub-3940256099942544/6300978111";
    AdmobOpenAdID = "ca-app-pub-3940256099942544/3419835294";
    AdmobInterID = "ca-app-pub-3940256099942544/1033173712";
    AdmobRVideoID = "ca-app-pub-3940256099942544/5224354917";
    AdmobRVInterID = "ca-app-pub-3940256099942544/5354046379";
    log("Test Mode is Enabled.");
}

void Karvex::ShowRateUsDialog(int currentGameLevel) {
    // The level is only logged and has no influence on whether the review is asked for.
    log("Rate Us asked at level " + std::to_string(currentGameLevel));
    openReviewDialogByGoogle();
}

bool Karvex::isInternetAvailable() {
    // KarvexServices decides when it is present. The platform is the fallback, where anything but
    // NotReachable counts as online, even if no server has been reached.
    if (KarvexServices* services = KarvexServices::instance) return services->isInternetAvailable();
    return GetEngine().GetPlatform().InternetReachability() != eng::Reachability::NotReachable;
}

void Karvex::initAppsFlyer(bool firebaseAvailable) {
    Karvex_AppsFlyer::Instance().initAppsFlyer(firebaseAvailable);
}

// --- Logging and toast -----------------------------------------------------------------------

void Karvex::log(std::string_view msg) const {
    KarvexLog::log(msg);
}

void Karvex::LogException(const std::exception* e, std::string_view msg) const {
    // Both arguments are optional: an empty message or a null exception simply leaves out its
    // line.
    if (!msg.empty()) log("Exception Helper Message: " + std::string(msg));
    if (e) log(std::string("Exception: ") + e->what());
}

void Karvex::_ShowAndroidToastMessage(const std::string& message) {
    GetEngine().GetPlatform().ShowToast(message);
}

}  // namespace trove
