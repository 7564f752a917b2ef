#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/ads/FirebaseHandOffs.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/KarvexFormats.h"
#include "game/ads/KarvexSettings.h"
#include "game/ads/Placeholders.h"
#include "services/AdmobNetwork.h"
#include "services/MaxNetwork.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class AsyncOperation;
class Scene;
}  // namespace eng

namespace svc {
struct FormError;
}

namespace trove {

// Declares a state field with its getter and setter, named as the integrators know them:
// get + the field's name, set + the field's name taking `flg`.
#define KX_STATE(Type, Name, Initial)      \
  public:                                  \
    [[nodiscard]] Type get##Name() const { \
        return Name;                       \
    }                                      \
    void set##Name(Type flg) {             \
        Name = flg;                        \
    }                                      \
                                           \
  private:                                 \
    Type Name = Initial;

// A field of the SDK-wide switches (KarvexSettings), with the same accessors.
#define KX_SETTING(Type, Name)             \
  public:                                  \
    [[nodiscard]] Type get##Name() const { \
        return settings.Name;              \
    }                                      \
    void set##Name(Type flg) {             \
        settings.Name = flg;               \
    }

// The one component through which the game reaches ads, analytics and review. It sits on an
// object of the first scene that survives scene changes; the format managers sit on that object or
// below it and register with it (KarvexFormats). Main thread only, except the calls marked as safe
// from an ad network's thread, which only leave work for the next frame.
class Karvex final : public eng::Component, public FirebaseHandOffs {
    TROVE_COMPONENT(Karvex)

  public:
    using Placeholders = trove::Placeholders;
    using Callback = std::function<void()>;

    static inline Karvex* instance = nullptr;
    // The facade, or null before its scene has been built (or after it is gone).
    [[nodiscard]] static Karvex* Instance() { return instance; }

    // --- Integrator's settings, authored on the scene object ---------------------------------
    std::string sdkVersion = "Karvexs_4.2";
    std::string SplashSceneName;
    std::string MainMenuSceneName;
    bool EnableByteBrew = false;
    bool EnableBannerOnInit = false;
    bool isChildDirected = false;
    std::string AdmobOpenAdID, AdmobBannerID, AdmobBigBannerID, AdmobInterID, AdmobRVideoID, AdmobRVInterID;
    std::string ApplovinSDKKey;
    std::string ApplovinOpenAdID, ApplovinBannerUnitID, ApplovinBigBannerUnitID, ApplovoinInterestitialUnitID,
        ApplovoinInterestitialUnitIDWithoutAdmob, ApplovoinRewardedVideoUnitID;

    // The switches the configuration's "Configs" sets (read by the review manager and the hub).
    KarvexSettings settings;
    // The registered format managers.
    KarvexFormats formats;

    // --- State, each with get/set ------------------------------------------------------------
    KX_SETTING(bool, DoubleBannerAds)
    KX_SETTING(bool, EnableNoInternetCheck)
    KX_SETTING(bool, EnableQualityControl)
    KX_SETTING(int, adTimerInter)
    KX_SETTING(bool, enableFirebaseLogs)
    KX_SETTING(int, UserReviewLevelNo)
    KX_SETTING(float, maxWaitToShowOpenAd)
    KX_SETTING(bool, isTestModeEnabled)
    KX_SETTING(bool, EnableForceUpdate)
    KX_SETTING(bool, EnableAdBreak)
    KX_SETTING(int, AdBreakTimer)
    KX_SETTING(bool, byPassCutomRateUsDialog)
    KX_SETTING(bool, LogAFExtraEvents)
    KX_STATE(Placeholders, Placeholder_Banner, Placeholders::Default)
    KX_STATE(Placeholders, Placeholder_BigBanner, Placeholders::Default)
    KX_STATE(Placeholders, Placeholder_RVInter, Placeholders::Default)
    KX_STATE(Placeholders, Placeholder_Inter, Placeholders::Default)
    KX_STATE(Placeholders, Placeholder_RV, Placeholders::Default)
    KX_STATE(Placeholders, Placeholder_OpenAd, Placeholders::Default)
    KX_STATE(bool, isBannerClicked, false)
    KX_STATE(bool, AdShowingAtTheMoment, false)
    KX_STATE(std::string, currentActiveSceneName, {})
    KX_STATE(double, lastAdShownTime, 0)  // UTC seconds since the epoch, with fractions
    KX_STATE(bool, AdsSDKInitialized, false)
    KX_STATE(bool, bannerCalledBeforeInit, false)
    KX_STATE(bool, bannerHideCallSent, false)
    KX_STATE(bool, bigBannerHideCallSent, false)
    KX_STATE(bool, bannerBeingShown, false)
    KX_STATE(bool, BigbannerBeingShown, false)
    KX_STATE(bool, OpenAdCheck_BannerBeingShown, false)
    KX_STATE(bool, OpenAdCheck_BigBannerBeingShown, false)
    KX_STATE(bool, SDKInitCallSent, false)
    KX_STATE(int, SDKsessionNumber, 0)

  public:
    [[nodiscard]] bool getEnableLogs() const;
    void setEnableLogs(bool flg);

    // --- Lifecycle and start-up hand-offs ----------------------------------------------------
    // Readies the facade once; later calls do nothing. The third argument is not used.
    void initKarvex(svc::AdmobAdPosition AdmobBannerPosition, svc::MaxBannerPosition bannerPosition,
                    bool isDefaultBannerAdaptive);
    [[nodiscard]] bool isSDKInitialized() const { return AdsSDKInitialized; }
    void setSDKInitCallback(Callback _sdkInitCallBack) { sdkInitCallback_ = std::move(_sdkInitCallBack); }
    // Asks for the analytics start on the next frame. Safe from any thread.
    void StartFirebaseInitializations() { startAnalytics_ = true; }
    // The tracking pre-prompt's answer: any status but 100 asks for the analytics start.
    void ATTStatusRecieved(int status);
    // Hands the start-up to the open-ad manager of the configured network, once per run.
    void StartOpenAdLogic(std::string_view msg) override;
    // Hands the start-up on after 5 s of game time if the analytics service has not by then.
    void startFirebaseBackupCoroutine() override;
    // Lets the main scene, held back since the start, become active (at once if its load has not
    // begun yet: it is then released as it starts).
    void setMainmenuScene();
    // The held background load of MainMenuSceneName, once started; null before, or when the facade
    // did not start on the splash scene. The splash's loading bar follows it instead of loading the
    // scene a second time.
    [[nodiscard]] std::shared_ptr<eng::AsyncOperation> MainMenuLoad() const {
        return SceneSwitchasyncOperation;
    }
    // The splash's loading bar holds the main scene too until it has shown the load full: the scene
    // becomes active once both have let it.
    void HoldMainMenuForSplash();
    void ReleaseMainMenuForSplash();
    // The consent flow has ended (answered, not needed, or failed); the tracking prompt comes after it.
    [[nodiscard]] bool ConsentSettled() const { return consentSettled_; }
    // A tracking status has arrived this launch.
    [[nodiscard]] bool TrackingAnswered() const { return trackingAnswered_; }
    // False for the rest of the launch when the consent ended without allowing ad requests.
    [[nodiscard]] bool AdRequestsAllowed() const;
    [[nodiscard]] int getSessionNumber() const { return SDKsessionNumber; }
    [[nodiscard]] double getSDKStartTime() const { return SDKStartTime_; }
    void setSDKStartTime(double flg) { SDKStartTime_ = flg; }

    // --- Shared ad state ---------------------------------------------------------------------
    [[nodiscard]] bool areAdsRemoved() const { return _areAdsRemoved; }
    // Removes ads from the next frame on. Safe from any thread (a purchase callback).
    void removeAds() { removeAdsRequested_ = true; }
    // The interstitial time gate: more than adTimerInter seconds since the last full-screen ad.
    [[nodiscard]] bool canShowInterBecauseOfTimeCheck() const;
    void pauseOpenAdsTemporarily();
    void enableOpenAdsWhichWereTemporarilyPaused();
    [[nodiscard]] bool isOpenAdsPaused() const { return pauseOpenAds_; }
    // App-open ads on resume, as the "OpenAds" section allows.
    [[nodiscard]] bool getShowMultipleOpenAds() const;

    // --- Shows (their rules are the format managers'; these add init, connectivity, toasts) ---
    bool ShowInterestitial(Placeholders placeHolderName, Callback interAdClosed = {});
    bool ShowInterestitialWithNoAdDelay(Placeholders placeHolderName, Callback interAdClosed = {});
    [[nodiscard]] bool isInterestitialAvailable(Placeholders placeholder);
    void showRewardedVideoAds(Placeholders placeHolderName, Callback rewardedAdCompleted,
                              Callback rewardedFailedCallback = {});
    void showRVInter(Placeholders placeHolderName, Callback rewardedAdCompleted,
                     Callback rewardedFailedCallback = {});
    [[nodiscard]] bool isRewardedVideoAvailable(Placeholders placeholder);
    [[nodiscard]] bool isRewardedInterestitialAvailble();
    void enabelRVInterAds();
    void ShowBanner(Placeholders BannerAdPlaceholderName, svc::AdmobAdSize AdmobAdsize,
                    svc::AdmobAdPosition AdmobAdPosition, svc::MaxBannerPosition bannerPosition);
    void showBigBanner(Placeholders BannerAdPlaceholderName, svc::AdmobAdPosition AdmobAdPosition,
                       svc::MaxBannerPosition bannerPosition);
    void hideBanner();
    void hideBigBanner();
    [[nodiscard]] bool canShowDoubleBanners() const { return settings.DoubleBannerAds; }

    // --- Ad break ----------------------------------------------------------------------------
    void setAdBreakCallBack(Callback YourAdBreakFuntion, bool runOnlyOnce);
    void stopAdBreakLogic();

    // --- Analytics and remote values, passed unchanged to the hub ----------------------------
    void logEvent(std::string_view eventName);
    void logEventWithStringValueParameter(std::string_view eventName, std::string_view parameterName,
                                          std::string_view parameterValue);
    void logEventWithIntValueParameter(std::string_view eventName, std::string_view parameterName,
                                       int64_t parameterValue);
    void logLevelProgression(FirebaseManager::LevelStatus levelStatus, FirebaseManager::LevelType levelType,
                             int LevelNumber, FirebaseManager::LevelFailReason levelFailReason);
    void logPowerUpUsage(FirebaseManager::PowerUpNames PowerUpNameStanderdized,
                         std::string_view powerUpNameAsPerGame);
    [[nodiscard]] int64_t getRemoteLong(const std::string& key, int64_t DefaultValue);
    [[nodiscard]] bool getRemoteValuebool(const std::string& key, bool DefaultValue);
    [[nodiscard]] double getValueDouble(const std::string& key, double DefaultValue);
    [[nodiscard]] std::string getValueString(const std::string& key, const std::string& DefaultValue);
    void setFirebaseRemoteFuntionsForGameLogic(FirebaseManager::CustomDefaultsHook _customRemoteValuesFuntion,
                                               FirebaseManager::GameLogicHook PullGameLogicRemoteFuntion);
    // Records an ad's revenue (US dollars) and its format's name; added up on the next frame.
    // Safe from an ad network's thread.
    void updateUserLevelLTV(double value, std::string_view format);
    [[nodiscard]] double userLevelLTV() const { return userLevelLTV_; }

    // Every MAX revenue callback reports the impression first ("ad_impression").
    void MaxImpressionReport(const svc::MaxAdInfo& info);
    // Test mode: Google's published test units replace the AdMob ids. Run when the configuration
    // is applied; ads already loaded keep their units.
    void applyTestMode() override;
    // Offers the player to rate the game at `currentGameLevel`; the store's own review dialog
    // comes on the next frame.
    void ShowRateUsDialog(int currentGameLevel);
    // Asks for the store's review dialog on the next frame.
    void openReviewDialogByGoogle() { openStoreReview_ = true; }
    // The connectivity check of the app services (with their no-internet dialog) when they run;
    // the platform's reachability otherwise.
    [[nodiscard]] bool isInternetAvailable() override;
    // The remote configuration's other hand-offs.
    [[nodiscard]] eng::Component& RoutineOwner() override { return *this; }
    [[nodiscard]] KarvexSettings& Settings() override { return settings; }
    void initAppsFlyer(bool firebaseAvailable) override;
    void moveLastAdShownTimeBack(double seconds) override { lastAdShownTime -= seconds; }

    // --- Logging and toast -------------------------------------------------------------------
    void log(std::string_view msg) const;
    void LogException(const std::exception* e, std::string_view msg) const;
    void _ShowAndroidToastMessage(const std::string& message);

    // The scene hook: remembers the active scene's name.
    void OnSceneLoaded(eng::Scene& scene);
    // The focus hook (the app lost or regained focus).
    void OnApplicationFocus(bool hasFocus);

    // UTC seconds since the epoch, with fractions, from the device clock.
    [[nodiscard]] double NowUtc() const;

    // The saved session count. It is the app's own count of its launches, so the splash's first-run
    // wipe of the player's progress keeps it.
    static constexpr const char* kSessionKey = "SDKsessionNumber";

    // Lines of the facade the tests and the managers share.
    static constexpr std::string_view kNotInitialized =
        "!!!!SDK is not Initialized. Make sure you have called init funtion.!!!";

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void CountSession();
    void StartConsentFlow();
    void OnConsentInfoUpdated(const std::optional<svc::FormError>& error);
    void OnConsentFormDismissed(const std::optional<svc::FormError>& error);
    eng::Routine BackgroundMainMenuLoad();
    void ApplyMainMenuActivation();
    void updateUserLevelLTVOnMainThread();
    // A show before initKarvex: logged and refused.
    bool RefuseBeforeInit();
    eng::Routine ReenableOpenAds();
    eng::Routine AdBreak(bool runOnlyOnce);
    eng::Routine FirebaseBackup();

    bool _areAdsRemoved = false;
    double SDKStartTime_ = 0;
    std::shared_ptr<eng::AsyncOperation> SceneSwitchasyncOperation;
    bool mainMenuReleased_ = false;
    bool splashHoldsMainMenu_ = false;
    bool consentSettled_ = false;
    bool trackingAnswered_ = false;
    bool analyticsStarted_ = false;
    bool initOnce_ = false;
    Callback sdkInitCallback_;
    bool pauseOpenAds_ = false;
    eng::RoutineHandle reenableOpenAds_;
    Callback adBreakCallback_;
    eng::RoutineHandle adBreak_;
    uint64_t sceneLoadedId_ = 0;
    uint64_t focusId_ = 0;

    // Hand-offs of the per-frame step, set from any thread.
    std::atomic<bool> removeAdsRequested_{false};
    std::atomic<bool> startAnalytics_{false};
    std::atomic<bool> openStoreReview_{false};
    std::atomic<bool> logLTV_{false};
    // The one lock: revenue handed over from an ad network's thread.
    std::mutex ltvMutex_;
    double AdRevenueByFormat_ = 0;
    std::string AdFormat_;
    double userLevelLTV_ = 0;
    double previousOnedayAdRevenueCache_ = 0;
};

#undef KX_STATE
#undef KX_SETTING

}  // namespace trove
