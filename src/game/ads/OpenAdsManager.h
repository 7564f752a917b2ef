#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/ads/AdHandOff.h"
#include "game/ads/KarvexFormats.h"
#include "services/AdNetwork.h"
#include "services/MaxNetwork.h"

#include <memory>
#include <string>

namespace trove {

class Karvex;

// What the two app-open ad managers share: the ad's life (load, the four-hour validity, show over
// a backdrop, close), the ads on resume, and the start-up the chosen one runs (the launch check,
// the networks' initialisation, the loads once they are up, the launch wait). AdmobOpenAds and
// MaxOpenAds add their network's calls. Both sit on the Karvex object; only the one the "OpenAds"
// section names is handed the start-up.
class OpenAdsManager : public eng::Component, public OpenAds {
  public:
    // The start-up hand-off (set by Karvex::StartOpenAdLogic, acted on in the next frame).
    void StartOpenAdFuntionality() override { CallFromFirebase_StartOpenAdFuntionality = true; }

    void LoadOpenAds();
    void showOpenAds();
    [[nodiscard]] bool IsOpenAdAvailable() const;
    // More than 30 s since the last full-screen ad, open ads not paused, session high enough.
    [[nodiscard]] bool shouldShowOpenAdOnAppStateChanged() const;
    void checkForOpenAdsOnStateChanged(bool focus) override;

    [[nodiscard]] bool getisShowingOpenAd() const { return isShowingOpenAd; }
    [[nodiscard]] bool getopenAdIsShownOnceOnStart() const { return openAdIsShownOnceOnStart; }
    [[nodiscard]] bool getflg_temp() const { return flg_temp; }
    // An ad is held or ready (not looking at its age).
    [[nodiscard]] virtual bool HoldsAd() const = 0;

  protected:
    void Update() override;
    void OnDestroy() override;

    // --- The network's part --------------------------------------------------------------------
    virtual void RequestAd() = 0;
    [[nodiscard]] virtual bool CanShowNow() const = 0;
    virtual void PresentAd() = 0;
    [[nodiscard]] virtual bool IsAdmob() const = 0;
    // Initialise the networks for a launch ad (true) or without one.
    virtual void InitializeNetworks(bool launch) = 0;
    // The ad was closed or failed to show: the network's own clean-up.
    virtual void AfterClose() {}

    // --- Shared steps, called by the network's callbacks ---------------------------------------
    void OnLoaded();
    void OnLoadFailed(const std::string& message);
    void OnDisplayed();
    void OnClosed();
    void OnDisplayFailed(const std::string& message);
    void OnClicked(const svc::MaxAdInfo* info);
    void LaunchCheck(bool& launchMarker);
    void DebuggerRule();
    [[nodiscard]] bool OnSplash() const;

    bool isShowingOpenAd = false;
    bool OpenAdDismissed = false;
    double loadTime = 0;  // UTC seconds when the held ad loaded
    bool openAdIsShownOnceOnStart = false;
    eng::RoutineHandle AdWaitCoroutine;
    bool CallFromFirebase_StartOpenAdFuntionality = false;
    bool AdmobSDKInnit = false;
    bool MaxSDKInitted = false;
    bool shouldSetMainMenu = false;
    bool flg_LoadOpenAd = false;
    bool flg_showOpenAd = false;
    bool flg_stopSceneWaitCoroutines = false;
    bool flg_temp = false;
    bool flg_loadOpenAdonStartUpForInterLoading = false;

    std::shared_ptr<AdHandOff> handOff_ = std::make_shared<AdHandOff>();

  private:
    void StartUp();
    void LoadAdsOnAdmobReady();
    void LoadAdsOnMaxReady();
    void RestoreBanners();
    void SendStartTimeEvent();
    eng::Routine LaunchWait();
    eng::Routine MenuAfterFixedDelay();
    eng::Routine ShowAfterDelay();
    eng::Routine DelayLoad();
    void showOpenAdInternal();
};

}  // namespace trove
