/*
 * Runs the life of an app-open ad, from start-up through loading, showing and closing to showing
 * again on resume, and releases the main scene from the splash. Callbacks and coroutines mostly
 * raise flags, and Update consumes them in a fixed order once per frame. A derived class supplies
 * the network side (HoldsAd, RequestAd, CanShowNow, PresentAd) and reports events through
 * OnLoaded, OnDisplayed, OnClosed and their failure counterparts. Banners hidden for an ad are
 * remembered on Karvex and put back when it closes or fails to display.
 */
#include "game/ads/OpenAdsManager.h"

#include "engine/Engine.h"
#include "game/ads/AdmobRVInter.h"
#include "game/ads/AdsShared.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/InterestitialsManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/PlaceholderReader.h"
#include "game/ads/RVManager.h"
#include "services/AdmobNetwork.h"
#include "services/MaxNetwork.h"

#include <fmt/format.h>

namespace trove {

namespace {

using Status = FirebaseManager::AdStatus;
constexpr auto kFormat = FirebaseManager::AdFormats::OpenAd;
// 14400 seconds, counted from the moment the ad loaded.
constexpr double kValidSeconds = 4 * 3600.0;
// Least time since the last ad before a resume may show one; exactly 30 seconds is not yet enough.
constexpr double kResumeGapSeconds = 30.0;
// Without a launch ad the splash stays this long (game time) before the main scene is released.
constexpr float kMenuDelaySeconds = 5.f;

const char* Bool(bool b) {
    return b ? "True" : "False";
}

// Also returns null when the section exists without its OpenAd part, so callers need one null test
// before reading section->OpenAd.
std::shared_ptr<const Placeholder> OpenAdsSection() {
    auto section = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::OpenAdsName);
    return section && section->OpenAd ? section : nullptr;
}

}  // namespace

void OpenAdsManager::OnDestroy() {
    if (Karvex* kx = Karvex::Instance()) {
        // The base class does not know which network it serves, so it checks both slots and clears
        // only one that points here.
        if (kx->formats.admobOpenAds == this) kx->formats.admobOpenAds = nullptr;
        if (kx->formats.maxOpenAds == this) kx->formats.maxOpenAds = nullptr;
    }
}

bool OpenAdsManager::OnSplash() const {
    Karvex* kx = Karvex::Instance();
    return kx && kx->getcurrentActiveSceneName() == kx->SplashSceneName;
}

// --- The per-frame step ------------------------------------------------------------------------

void OpenAdsManager::Update() {
    // Posted work runs first, so flags it raises are seen in this same frame.
    handOff_->Run();
    // Each flag is cleared before its handler runs, so a handler can raise it again without losing
    // the request. A flag tested further down is handled in this frame, an earlier one in the
    // next.
    if (std::exchange(AdmobSDKInnit, false)) LoadAdsOnAdmobReady();
    if (std::exchange(MaxSDKInitted, false)) LoadAdsOnMaxReady();
    if (std::exchange(OpenAdDismissed, false)) {
        if (Karvex* kx = Karvex::Instance()) kx->log("OpenAd backdrop hidden.");
    }
    // Must stay above the load test: StartUp can raise flg_LoadOpenAd, which then takes effect
    // without a frame's delay.
    if (std::exchange(CallFromFirebase_StartOpenAdFuntionality, false)) StartUp();
    if (std::exchange(flg_LoadOpenAd, false)) LoadOpenAds();
    if (std::exchange(flg_showOpenAd, false)) showOpenAds();
    // Ends the launch wait early. The handle is emptied so the routine is not stopped twice, and
    // shouldSetMainMenu is tested just below, so the scene is released in this frame.
    if (std::exchange(flg_stopSceneWaitCoroutines, false)) {
        if (AdWaitCoroutine) StopCoroutine(AdWaitCoroutine);
        AdWaitCoroutine = {};
        shouldSetMainMenu = true;
        SendStartTimeEvent();
    }
    if (std::exchange(shouldSetMainMenu, false)) {
        if (Karvex* kx = Karvex::Instance()) kx->setMainmenuScene();
    }
}

void OpenAdsManager::SendStartTimeEvent() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // The cast drops the fraction: 7.9 seconds is sent as 7.
    const auto seconds = static_cast<int64_t>(kx->NowUtc() - kx->getSDKStartTime());
    kx->logEventWithIntValueParameter("SDKStartTime", "Seconds", seconds);
}

// --- Start-up ----------------------------------------------------------------------------------

void OpenAdsManager::StartUp() {
    Karvex* kx = Karvex::Instance();
    auto section = OpenAdsSection();
    if (!kx) return;
    if (!kx->AdRequestsAllowed()) {
        // No network is started and nothing loads; the home screen comes as it does without a
        // launch ad.
        kx->log("Consent does not allow ad requests; the ad networks are not started.");
        // Marks the launch ad as done, so OnLoaded will not show one over the splash.
        openAdIsShownOnceOnStart = true;
        StartCoroutine(MenuAfterFixedDelay());
        kx->log("Not waiting for OpenAds, Directly Loading Menu.");
        return;
    }
    // The session number is a minimum: with a setting of 3, session 2 takes the path without a
    // launch ad and session 3 takes the launch path.
    const bool launch = section && kx->getSDKsessionNumber() >= section->OpenAd->LaunchOpenAdSessionNumber &&
                        section->OpenAd->ShowOnLaunch;
    if (launch) {
        kx->log("Session Check Matched for OpenAds. Should Show OpenAds.");
        // A second start-up call replaces the running wait, so two timers cannot both release the
        // scene.
        if (AdWaitCoroutine) StopCoroutine(AdWaitCoroutine);
        // The wait starts before the networks do, so the splash ends even if no network ever
        // answers.
        AdWaitCoroutine = StartCoroutine(LaunchWait());
        InitializeNetworks(true);
        return;
    }
    kx->log("OpenAds are Disabled because of Session Numbers.");
    InitializeNetworks(false);
    // An ad that loads while the splash is still up is then kept for later instead of being shown
    // at once.
    openAdIsShownOnceOnStart = true;
    flg_LoadOpenAd = true;
    StartCoroutine(MenuAfterFixedDelay());
    kx->log("Not waiting for OpenAds, Directly Loading Menu.");
}

eng::Routine OpenAdsManager::MenuAfterFixedDelay() {
    // StartUp does not keep this routine's handle, so raising flg_stopSceneWaitCoroutines does not
    // cancel it.
    co_await eng::Wait(kMenuDelaySeconds);
    shouldSetMainMenu = true;
}

eng::Routine OpenAdsManager::LaunchWait() {
    Karvex* kx = Karvex::Instance();
    // Falls back to 10 seconds when there is no Karvex object to ask.
    const float wait = kx ? kx->getmaxWaitToShowOpenAd() : 10.f;
    co_await eng::Wait(wait);
    // The routine is past its wait, so the handle is dropped before Update could try to stop it.
    AdWaitCoroutine = {};
    // If the scene has already changed, there is nothing to release and no start time to report.
    if (!OnSplash()) co_return;
    if (Karvex* k = Karvex::Instance()) k->log(fmt::format("Scene Switched after Waiting for Ad. {}S", wait));
    shouldSetMainMenu = true;
    SendStartTimeEvent();
}

// Called once a network is ready, to ask for the launch ad or give up on it. The caller passes the
// marker to set, which records that the load belongs to start-up. Session numbers are not compared
// here; StartUp does that before it takes the launch path.
void OpenAdsManager::LaunchCheck(bool& launchMarker) {
    Karvex* kx = Karvex::Instance();
    auto section = OpenAdsSection();
    if (!kx) return;
    if (!section || !section->OpenAd->ShowOnLaunch) {
        kx->log("Open Ads are disabled. Cannot Show.");
        // With no ad to come, this frees the splash now instead of letting LaunchWait run its full
        // time. Away from the splash there is no wait to end.
        if (OnSplash()) flg_stopSceneWaitCoroutines = true;
        return;
    }
    if (kx->areAdsRemoved()) {
        kx->log("Either Ads Are Removed or Session No not matched for OpenAds.");
        if (OnSplash()) flg_stopSceneWaitCoroutines = true;
        return;
    }
    if (!IsOpenAdAvailable()) {
        flg_LoadOpenAd = true;
        launchMarker = true;
        kx->log("Call sent to load OpenAds.");
    }
}

void OpenAdsManager::DebuggerRule() {
    Karvex* kx = Karvex::Instance();
    svc::MaxNetwork* max = MaxAds();
    // The mediation debugger opens only in test mode.
    if (kx && max && kx->getisTestModeEnabled()) max->ShowMediationDebugger();
}

void OpenAdsManager::LoadAdsOnAdmobReady() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Admob Inited Calling LoadAds.");
    if (kx->areAdsRemoved()) {
        kx->log("Ads Are Removed.");
        return;
    }
    if (InterestitialsManager* inter = InterestitialsManager::Instance()) inter->loadAdmobInterAd();
    auto rvInters = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::RVIntersName);
    // The section must be present, enabled and set to AdMob; the RVInter ads are then enabled on
    // Karvex before their first load.
    if (rvInters && rvInters->RVInter && rvInters->RVInter->Enabled &&
        rvInters->RVInter->Network == kNetworkAdmob) {
        kx->enabelRVInterAds();
        if (AdmobRVInter* rvInter = AdmobRVInter::Instance()) rvInter->loadAdmobRVInter();
    }
    if (PlaceholderReader::Instance().Flags().areRewardedAdmob) {
        FirebaseManager::logAdmobData(Status::AdRequest, FirebaseManager::AdFormats::RewardedVideo,
                                      kx->getPlaceholder_RV());
        if (RVManager* rv = RVManager::Instance()) rv->loadAdmobRewardedAds();
    }
}

void OpenAdsManager::LoadAdsOnMaxReady() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Max Inited Calling LoadAds.");
    if (kx->areAdsRemoved()) {
        kx->log("Ads Are Removed.");
        return;
    }
    if (InterestitialsManager* inter = InterestitialsManager::Instance()) inter->loadMaxAd();
    // Only the rewarded load depends on this flag; the interstitial call above is made whenever
    // ads are not removed.
    if (PlaceholderReader::Instance().Flags().areRewardedMax) {
        FirebaseManager::logMaxAdData(Status::AdRequest, FirebaseManager::AdFormats::RewardedVideo,
                                      kx->getPlaceholder_RV());
        if (svc::MaxNetwork* max = MaxAds())
            max->LoadAd(svc::AdFormat::Rewarded, kx->ApplovoinRewardedVideoUnitID);
    }
}

// --- The ad ------------------------------------------------------------------------------------

void OpenAdsManager::LoadOpenAds() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // Load requests raised through flg_LoadOpenAd end up here, so those who raise the flag need
    // not check for removed ads themselves.
    if (kx->areAdsRemoved()) {
        kx->log("Ads are removed. Returning.");
        return;
    }
    RequestAd();
}

bool OpenAdsManager::IsOpenAdAvailable() const {
    Karvex* kx = Karvex::Instance();
    // An ad loaded 14399 seconds ago is still usable; at 14400 it counts as missing even if the
    // network holds it, and showOpenAds then asks for a new one.
    return kx && HoldsAd() && kx->NowUtc() - loadTime < kValidSeconds;
}

void OpenAdsManager::OnLoaded() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    loadTime = kx->NowUtc();
    // Only the first ad to load on the splash is shown by itself. The stop flag ends LaunchWait,
    // and the show and the scene release are then handled in one pass of Update.
    if (OnSplash() && !openAdIsShownOnceOnStart) {
        flg_stopSceneWaitCoroutines = true;
        openAdIsShownOnceOnStart = true;
        flg_showOpenAd = true;
    }
    // Passes the start-up marker on to flg_temp, which OnClosed uses to choose how to set the
    // last-shown time.
    if (std::exchange(flg_loadOpenAdonStartUpForInterLoading, false)) flg_temp = true;
}

void OpenAdsManager::OnLoadFailed(const std::string& message) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Failed to load the open ad. (reason: {0}) " + message);
    if (OnSplash()) flg_stopSceneWaitCoroutines = true;
    // IsAdmob is tested first, so for AdMob the marker is not consumed. Otherwise the last-shown
    // time is set back by the interstitial interval, as if that interval had already passed.
    if (!IsAdmob() && std::exchange(flg_loadOpenAdonStartUpForInterLoading, false)) {
        kx->setlastAdShownTime(kx->NowUtc() - kx->getadTimerInter());
        kx->log("Setting LAST at onOpenAdFailed");
    }
}

void OpenAdsManager::showOpenAds() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    if (kx->areAdsRemoved()) {
        kx->log("Ads are removed. Returning.");
        return;
    }
    // This show is dropped, not postponed. The load flag is tested before the show flag in Update,
    // so the new request goes out in the next frame.
    if (!IsOpenAdAvailable()) {
        flg_LoadOpenAd = true;
        kx->log("Open Ad is not Available at the moment.");
        return;
    }
    if (isShowingOpenAd) {
        kx->log("Open Ad Not Available, Already Showing. Returning.");
        return;
    }
    if (kx->getbannerBeingShown()) {
        // Recorded separately because hiding a MAX banner clears its being-shown flag;
        // RestoreBanners reads this one instead.
        kx->setOpenAdCheck_BannerBeingShown(true);
        kx->hideBanner();
    }
    if (kx->getBigbannerBeingShown()) {
        kx->setOpenAdCheck_BigBannerBeingShown(true);
        kx->hideBigBanner();
    }
    StartCoroutine(ShowAfterDelay());
}

eng::Routine OpenAdsManager::ShowAfterDelay() {
    // The ad is presented 0.2 seconds of real time after the banners were told to hide.
    co_await eng::WaitRealtime(0.2f);
    showOpenAdInternal();
}

void OpenAdsManager::showOpenAdInternal() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    if (IsAdmob())
        FirebaseManager::logAdmobData(Status::AdRequest, kFormat, kx->getPlaceholder_OpenAd());
    else
        FirebaseManager::logMaxAdData(Status::AdRequest, kFormat, kx->getPlaceholder_OpenAd());
    // Asked again because the ad may have gone during the delay.
    if (!CanShowNow()) {
        kx->log("Open Ad can no longer be shown.");
        return;
    }
    kx->log("OpenAd backdrop shown.");
    PresentAd();
}

void OpenAdsManager::OnDisplayed() {
    // Set by the network's event and cleared in OnClosed; in between, showOpenAds refuses a second
    // ad.
    isShowingOpenAd = true;
    if (Karvex* kx = Karvex::Instance()) kx->log("Displayed app open ad");
}

void OpenAdsManager::RestoreBanners() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // Either pointer may be null when that network has no banner component, hence the default
    // sizes and positions below.
    const AdmobBannerAds* admob = kx->formats.admobBanners;
    const MaxBannerAds* max = kx->formats.maxBanners;
    if (kx->getOpenAdCheck_BannerBeingShown()) {
        // Cleared before the banner is shown, so each hide is answered by one restore.
        kx->setOpenAdCheck_BannerBeingShown(false);
        kx->ShowBanner(kx->getPlaceholder_Banner(),
                       admob ? admob->CurrentSimpleBannerSize() : svc::kAdmobStandardBanner,
                       admob ? admob->CurrentSimpleBannerPosition() : svc::AdmobAdPosition::Bottom,
                       max ? max->CurrentSimpleBannerPosition() : svc::MaxBannerPosition::BottomCenter);
    }
    if (kx->getOpenAdCheck_BigBannerBeingShown()) {
        kx->setOpenAdCheck_BigBannerBeingShown(false);
        kx->showBigBanner(kx->getPlaceholder_BigBanner(),
                          admob ? admob->CurrentBigBannerPosition() : svc::AdmobAdPosition::BottomLeft,
                          max ? max->CurrentBigBannerPosition() : svc::MaxBannerPosition::BottomLeft);
    }
}

void OpenAdsManager::OnClosed() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Closed app open ad");
    isShowingOpenAd = false;
    // For a start-up ad the time is set back: at time 1000 with an interval of 60 it becomes 940,
    // so 60 seconds already seem to have passed. After any other ad it becomes 1000, and a resume
    // ad has to wait until after 1030.
    if (std::exchange(flg_temp, false))
        kx->setlastAdShownTime(kx->NowUtc() - kx->getadTimerInter());
    else
        kx->setlastAdShownTime(kx->NowUtc());
    RestoreBanners();
    OpenAdDismissed = true;
    // Fetches the next ad ahead of time, but only where more than one open ad is allowed.
    if (kx->getShowMultipleOpenAds()) StartCoroutine(DelayLoad());
    if (IsAdmob() && OnSplash()) flg_stopSceneWaitCoroutines = true;
    AfterClose();
}

eng::Routine OpenAdsManager::DelayLoad() {
    co_await eng::Wait(1.f);
    // Raises the flag instead of loading directly, so the request passes the removed-ads check in
    // LoadOpenAds.
    flg_LoadOpenAd = true;
}

void OpenAdsManager::OnDisplayFailed(const std::string& message) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Failed to present the ad (reason: {0}) " + message);
    // The banners were hidden before the attempt, so they come back here too. The last-shown time
    // is not changed, as no ad was seen.
    RestoreBanners();
    if (OnSplash()) flg_stopSceneWaitCoroutines = true;
    OpenAdDismissed = true;
}

void OpenAdsManager::OnClicked(const svc::MaxAdInfo* info) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // `info` is used only on the MAX side, so an AdMob caller has none to supply.
    if (IsAdmob())
        FirebaseManager::logAdmobData(Status::AdClick, kFormat, kx->getPlaceholder_OpenAd());
    else
        FirebaseManager::logMaxAdData(Status::AdClick, kFormat, kx->getPlaceholder_OpenAd(), info);
}

// --- On resume ---------------------------------------------------------------------------------

bool OpenAdsManager::shouldShowOpenAdOnAppStateChanged() const {
    Karvex* kx = Karvex::Instance();
    auto section = OpenAdsSection();
    // Without an OpenAds section no ad is shown on resume.
    if (!kx || !section) return false;
    // The gap is strict and the session number is a minimum: 30 seconds since the last ad is
    // refused, 31 passes if open ads are not paused and the session is high enough.
    return kx->NowUtc() - kx->getlastAdShownTime() > kResumeGapSeconds && !kx->isOpenAdsPaused() &&
           kx->getSDKsessionNumber() >= section->OpenAd->ResumeOpenAdSessionNumber;
}

void OpenAdsManager::checkForOpenAdsOnStateChanged(bool focus) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // All three conditions are worked out up front, even when focus is lost, so that the log line
    // below can print them.
    const bool multiple = kx->getShowMultipleOpenAds();
    const bool state = shouldShowOpenAdOnAppStateChanged();
    const bool showing = kx->getAdShowingAtTheMoment();
    if (focus && multiple && state && !showing) {
        // Only requests the show. Update calls showOpenAds, which asks for a load if no usable ad
        // is held.
        flg_showOpenAd = true;
        // Set before the ad is shown, so the events logged for it carry this placeholder.
        kx->setPlaceholder_OpenAd(Placeholders::Revive);
        kx->log("Showing OpenAd on State Changed.");
        return;
    }
    // The last value is the negated one, so a "False" marks a condition that blocked the ad. Focus
    // is not printed: three times "True" means the app was losing focus.
    kx->log(fmt::format("Cannot Show Open Ads on State Changed.{} : {} : {}", Bool(multiple), Bool(state),
                        Bool(!showing)));
}

}  // namespace trove
