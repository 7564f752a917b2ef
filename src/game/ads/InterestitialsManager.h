#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/ads/AdHandOff.h"
#include "game/ads/KarvexFormats.h"
#include "game/ads/Placeholder.h"
#include "services/AdNetwork.h"
#include "services/AdmobNetwork.h"
#include "services/MaxNetwork.h"

#include <memory>
#include <optional>
#include <string>

namespace trove {

class Karvex;

// Full-screen interstitials between screens: one AdMob unit and two MAX units, the second of which
// (the double ad) can follow the first at once or stand alone. Keeps the units loaded, applies the
// placement's Inter rules, shows, calls the game back when the ad closes and reports every step.
// Sits on the Karvex object. AdMob events reach it through its per-frame step; MAX events act at
// once (MAX raises them on the main thread).
class InterestitialsManager final : public eng::Component, public InterstitialAds {
    TROVE_COMPONENT(InterestitialsManager)

  public:
    static inline InterestitialsManager* instance = nullptr;
    [[nodiscard]] static InterestitialsManager* Instance() { return instance; }

    // The placement is Karvex's Placeholder_Inter, which the facade sets before calling.
    bool ShowInterestitial(AdCallback InterestitialAdClosedEvent) override;
    bool ShowInterestitialWithNoAdDelay(AdCallback InterestitialAdClosedEvent) override;
    [[nodiscard]] bool isInterestitialReadyToShow(Placeholders placeholer) override;
    // Requests what is not loaded yet on the networks the configuration uses.
    void loadInterestitials();
    void loadAdmobInterAd();
    // Run once MAX has initialised: both MAX units, whatever the flags say of the first.
    void loadMaxAd();

    // MAX callbacks, by unit.
    void MaxOnInterstitialLoadedEvent(const std::string& unit, const svc::MaxAdInfo& info);
    void MaxOnInterstitialLoadFailedEvent(const std::string& unit, const svc::AdError& error);
    void MaxOnInterstitialDisplayedEvent(const std::string& unit, const svc::MaxAdInfo& info);
    void MaxOnInterstitialClickedEvent(const std::string& unit, const svc::MaxAdInfo& info);
    void MaxOnInterstitialHiddenEvent(const std::string& unit, const svc::MaxAdInfo& info);
    void MaxOnInterstitialAdFailedToDisplayEvent(const std::string& unit, const svc::AdError& error,
                                                 const svc::MaxAdInfo& info);
    void MaxOnAdRevenuePaidEvent(const std::string& unit, const svc::MaxAdInfo& info);

    // State, for the facade's callers and the tests.
    [[nodiscard]] int getretryAttempt() const { return retryAttempt; }
    [[nodiscard]] double getretryDelay() const { return retryDelay; }
    [[nodiscard]] bool getAdmobAdAvailable() const { return AdmobAdAvailable; }
    [[nodiscard]] bool getMaxAdAvailable() const { return MaxAdAvailable; }
    [[nodiscard]] bool getDoubleAdAvailable() const { return DoubleAdAvailable; }
    [[nodiscard]] bool hasClosedCallback() const { return static_cast<bool>(InterAdClosedCallBack); }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool Show(AdCallback closed, bool timeGate);
    void OnMaxLoadFailure(const std::string& unit);
    eng::Routine RetryLoad(double seconds);
    void AdmobLoaded(unsigned request, svc::AdId ad, const std::optional<svc::AdError>& error);
    void AdmobPaid(const svc::AdmobAdValue& value);
    void AdmobClosed();
    void AdmobFailedToShow(const svc::AdError& error);
    [[nodiscard]] bool AdmobReady() const;

    AdCallback InterAdClosedCallBack;
    int retryAttempt = 0;
    double retryDelay = 0;
    svc::AdId AdmobInterestitialAd = 0;
    bool interAdClosed = false;
    bool AdmobAdAvailable = false;
    bool MaxAdAvailable = false;
    bool DoubleAdAvailable = false;
    bool showDoubleAd = false;
    std::shared_ptr<const Placeholder> interTemp;

    bool admobShowing_ = false;  // the held AdMob ad is on screen
    unsigned admobRequest_ = 0;  // the latest AdMob request; older answers are let go
    std::shared_ptr<AdHandOff> handOff_ = std::make_shared<AdHandOff>();
};

}  // namespace trove
