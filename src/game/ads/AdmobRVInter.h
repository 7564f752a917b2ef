/*
 * Declares the rewarded interstitial component, which keeps one ad id and the flags that its event
 * handlers raise and Update consumes.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/ads/AdHandOff.h"
#include "game/ads/KarvexFormats.h"
#include "services/AdNetwork.h"
#include "services/AdmobNetwork.h"

#include <memory>
#include <optional>

namespace trove {

// Rewarded interstitials, AdMob only. Sits on the Karvex object's child "RVInterObj", which stays
// inactive until Karvex::enabelRVInterAds. Every event reaches it through its per-frame step.
class AdmobRVInter final : public eng::Component, public RewardedInterstitialAds {
    TROVE_COMPONENT(AdmobRVInter)

  public:
    static inline AdmobRVInter* instance = nullptr;
    [[nodiscard]] static AdmobRVInter* Instance() { return instance; }

    bool showAdmobRVInter(Placeholders placeHolderName, AdCallback rewardedAdCompleted,
                          AdCallback rewardedFailedCallback) override;
    // False while the ad is on screen, though its id is still held.
    [[nodiscard]] bool isRewardedIntertitialAvailable() override;
    void loadAdmobRVInter();
    // Loads again after the retry delay.
    void invokeLoadAd();

    [[nodiscard]] int getretryAttempt() const { return retryAttempt; }
    [[nodiscard]] bool getCurrentlyTheAdIsBeingLoaded() const { return CurrentlyTheAdIsBeingLoaded; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void RegisterEventHandlers(svc::AdId ad);
    void Loaded(svc::AdId ad, const std::optional<svc::AdError>& error);
    eng::Routine DelayedLoad(double seconds);

    svc::AdId _rewardedInterstitialAd = 0;
    int retryAttempt = 0;
    double retryDelay = 0;
    // Set by a load and cleared by its failure or once the ad opens, closes or fails to show, not
    // by a successful load.
    bool CurrentlyTheAdIsBeingLoaded = false;
    // Set by the reward event, read and reset on close.
    bool adRewarded = false;
    bool adCompleted = false;
    bool adFailed = false;
    bool invokeLoadCall = false;
    // Both callbacks are kept after use; the next show replaces them.
    AdCallback rvCompletedCallBack;
    AdCallback rvFailedCallBack;

    bool showing_ = false;
    // Shared so that network callbacks can hold it weakly and find out whether it still exists.
    std::shared_ptr<AdHandOff> handOff_ = std::make_shared<AdHandOff>();
};

}  // namespace trove
