#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/ads/AdHandOff.h"
#include "game/ads/KarvexFormats.h"
#include "services/AdNetwork.h"
#include "services/AdmobNetwork.h"
#include "services/MaxNetwork.h"

#include <memory>
#include <optional>
#include <string>

namespace trove {

// Rewarded video on AdMob or MAX, chosen per placement by its RV record. The game's completion
// callback runs once, and only when the video was watched to its end and closed; served even when
// ads are removed. Sits on the Karvex object. AdMob events reach it through its per-frame step;
// MAX events act at once.
class RVManager final : public eng::Component, public RewardedVideoAds {
    TROVE_COMPONENT(RVManager)

  public:
    static inline RVManager* instance = nullptr;
    [[nodiscard]] static RVManager* Instance() { return instance; }

    // The placement is Karvex's Placeholder_RV, which the facade sets before calling.
    bool showRewardedVideoAds(AdCallback rewardedAdCompleted, AdCallback rewardedFailedCallback) override;
    [[nodiscard]] bool isRewardedVideoAdAvailable(Placeholders placeholer) override;
    [[nodiscard]] bool isShowingRewardedVideo() const override { return showing_; }
    // Requests a video on every network the configuration uses for rewarded video.
    void loadRewardedVideoAds();
    void loadAdmobRewardedAds();

    // MAX callbacks.
    void OnRewardedAdLoadedEvent(const std::string& unit, const svc::MaxAdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& unit, const svc::AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& unit, const svc::MaxAdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& unit, const svc::AdError& error,
                                          const svc::MaxAdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& unit, const svc::MaxAdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& unit, const svc::MaxReward& reward,
                                         const svc::MaxAdInfo& info);
    void OnAdRevenuePaidEvent(const std::string& unit, const svc::MaxAdInfo& info);
    void onAdClickedEvent(const std::string& unit, const svc::MaxAdInfo& info);

    [[nodiscard]] int getretryAttempt() const { return retryAttempt; }
    [[nodiscard]] double getretryDelay() const { return retryDelay; }
    [[nodiscard]] bool getrewardedVideoAdisCompleted() const { return rewardedVideoAdisCompleted; }
    [[nodiscard]] bool hasCompletionCallback() const {
        return static_cast<bool>(rewardedVideoAdCallbackAction);
    }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    eng::Routine RetryLoad(double seconds);
    void AdmobLoaded(svc::AdId ad, const std::optional<svc::AdError>& error);
    void AdmobPaid(const svc::AdmobAdValue& value);
    void AdmobClosed();
    void AdmobFailedToShow(const svc::AdError& error);
    [[nodiscard]] bool AdmobReady() const;

    AdCallback rewardedVideoAdCallbackAction;
    bool rewardedVideoAdisCompleted = false;
    bool rewardedVideoAdClosed = false;
    int retryAttempt = 0;
    double retryDelay = 0;
    svc::AdId rewardedVideoAd = 0;

    bool showing_ = false;  // a rewarded video is on screen, on either network
    std::shared_ptr<AdHandOff> handOff_ = std::make_shared<AdHandOff>();
};

}  // namespace trove
