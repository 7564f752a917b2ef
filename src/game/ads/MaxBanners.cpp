/*
 * Shows, hides and reports on the MAX banner and the larger MRec, with one parallel set of methods
 * for each. Start hooks the network's events to this component; after that the show and hide calls
 * act on the network, and the load, failure, revenue and click events update flags kept on the
 * Karvex object. Two of those flags per format carry the state: whether a hide was asked for, and
 * whether the ad is on screen. A load that finishes after a hide is destroyed instead of being
 * counted as shown.
 */
#include "game/ads/MaxBanners.h"

#include "engine/Handle.h"
#include "game/ads/AdsShared.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/Karvex_AppsFlyer.h"

#include <exception>

namespace trove {

namespace {

using Status = FirebaseManager::AdStatus;
using Formats = FirebaseManager::AdFormats;

}  // namespace

// The first component keeps `instance`, while the slot on Karvex goes to whichever woke last.
void MaxBanners::Awake() {
    if (!instance) instance = this;
    if (Karvex* kx = Karvex::Instance()) kx->formats.maxBanners = this;
}

void MaxBanners::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The slot is cleared only if it still points here, so a component that has since taken it
    // over is not unhooked.
    if (Karvex* kx = Karvex::Instance(); kx && kx->formats.maxBanners == this)
        kx->formats.maxBanners = nullptr;
    if (svc::MaxNetwork* max = MaxAds()) {
        max->SetCallbacks(svc::AdFormat::Banner, {});
        max->SetCallbacks(svc::AdFormat::MRec, {});
    }
}

void MaxBanners::Start() {
    svc::MaxNetwork* max = MaxAds();
    if (!max) return;
    // The callbacks hold a handle and not `this`, because the network can raise an event after the
    // component is gone; Resolve then yields null and the event is ignored.
    const eng::Handle<MaxBanners> self(this);
    // Wraps a member function as a callback: it resolves the handle at the time of the event, then
    // passes the event's arguments on.
    auto with = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (MaxBanners* m = self.Resolve()) (m->*fn)(args...);
        };
    };
    svc::MaxAdCallbacks banner;
    banner.OnAdLoadedEvent = with(&MaxBanners::SimpleHandleOnAdLoaded);
    banner.OnAdLoadFailedEvent = with(&MaxBanners::SimpleHandleOnAdFailedToLoad);
    banner.OnAdRevenuePaidEvent = with(&MaxBanners::OnAdRevenuePaidEventBanner);
    banner.OnAdClickedEvent = with(&MaxBanners::onBannerClicked);
    max->SetCallbacks(svc::AdFormat::Banner, std::move(banner));
    svc::MaxAdCallbacks mrec;
    mrec.OnAdLoadedEvent = with(&MaxBanners::BigHandleOnAdLoaded);
    mrec.OnAdLoadFailedEvent = with(&MaxBanners::BigHandleOnAdFailedToLoad);
    mrec.OnAdRevenuePaidEvent = with(&MaxBanners::OnAdRevenuePaidEventBigBanner);
    mrec.OnAdClickedEvent = with(&MaxBanners::onBigBannerClicked);
    max->SetCallbacks(svc::AdFormat::MRec, std::move(mrec));
}

void MaxBanners::ShowBanner(svc::MaxBannerPosition bannerPosition, bool canBannerBeAdaptive) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // Cleared first, or a hide from before this call would make SimpleHandleOnAdLoaded destroy the
    // new banner.
    kx->setbannerHideCallSent(false);
    // Stored ahead of the early returns, so the position is kept even when nothing can be shown
    // yet. OpenAdsManager also reads it to put the banner back after an open ad.
    CurrentSimpleBannerPosition_ = bannerPosition;
    if (!kx->getAdsSDKInitialized()) {
        kx->setbannerCalledBeforeInit(true);
        kx->log("SDK is not Initialized. The banner shows once it is.");
        return;
    }
    if (kx->areAdsRemoved()) {
        kx->log("Ads Are Removed.");
        return;
    }
    svc::MaxNetwork* max = MaxAds();
    if (!max) return;
    // hideBanner destroys the banner, so each show creates it again; the adaptive setting is
    // applied between creation and showing.
    max->CreateBanner(svc::AdFormat::Banner, kx->ApplovinBannerUnitID, bannerPosition);
    if (canBannerBeAdaptive)
        max->SetBannerExtraParameter(kx->ApplovinBannerUnitID, "adaptive_banner", "true");
    max->ShowBanner(kx->ApplovinBannerUnitID);
    FirebaseManager::logMaxAdData(Status::AdRequest, Formats::Banner, kx->getPlaceholder_Banner());
}

void MaxBanners::showBigBanner(svc::MaxBannerPosition bigBannerPosition) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // Follows ShowBanner, except that a call before initialisation leaves no flag for a later
    // show; only the position is kept.
    kx->setbigBannerHideCallSent(false);
    CurrentBigBannerPosition_ = bigBannerPosition;
    if (!kx->getAdsSDKInitialized()) {
        kx->log("SDK is not Initialized. Make sure you have called init function.");
        return;
    }
    if (kx->areAdsRemoved()) {
        kx->log("Ads Are Removed.");
        return;
    }
    svc::MaxNetwork* max = MaxAds();
    if (!max) return;
    FirebaseManager::logMaxAdData(Status::AdRequest, Formats::MedRect, kx->getPlaceholder_BigBanner());
    max->CreateBanner(svc::AdFormat::MRec, kx->ApplovinBigBannerUnitID, bigBannerPosition);
    max->ShowBanner(kx->ApplovinBigBannerUnitID);
}

void MaxBanners::hideBanner() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // Both flags are set before the network is touched, so they hold even if the destroy call
    // throws. The hide flag also catches a load still under way, which SimpleHandleOnAdLoaded then
    // discards.
    kx->setbannerHideCallSent(true);
    kx->setbannerBeingShown(false);
    try {
        if (svc::MaxNetwork* max = MaxAds()) max->DestroyBanner(kx->ApplovinBannerUnitID);
    } catch (const std::exception& e) {
        kx->log(std::string("Exception while Hiding Max Banner: ") + e.what());
    }
}

void MaxBanners::hideBigBanner() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // The same order as hideBanner, on the MRec's own flags and unit.
    kx->setbigBannerHideCallSent(true);
    kx->setBigbannerBeingShown(false);
    try {
        if (svc::MaxNetwork* max = MaxAds()) max->DestroyBanner(kx->ApplovinBigBannerUnitID);
    } catch (const std::exception& e) {
        kx->log(std::string("Exception while Hiding Max Banner: ") + e.what());
    }
}

void MaxBanners::SimpleHandleOnAdLoaded(const std::string&, const svc::MaxAdInfo&) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    if (kx->getbannerHideCallSent()) {
        hideBanner();
        // This must follow hideBanner, which sets the flag again. Left set, it would have the next
        // load destroyed too.
        kx->setbannerHideCallSent(false);
        return;
    }
    // The banner counts as shown from its load, not from ShowBanner. OpenAdsManager relies on this
    // flag to decide whether there is a banner to hide and later restore.
    kx->setbannerBeingShown(true);
}

void MaxBanners::SimpleHandleOnAdFailedToLoad(const std::string&, const svc::AdError& error) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Max Banner failed to load: " + error.message);
    // The hide flag is left alone here; the next ShowBanner clears it.
    kx->setbannerBeingShown(false);
}

void MaxBanners::BigHandleOnAdLoaded(const std::string&, const svc::MaxAdInfo&) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    if (kx->getbigBannerHideCallSent()) {
        hideBigBanner();
        // As with the banner, the reset comes after the hide call because that call raises the
        // flag.
        kx->setbigBannerHideCallSent(false);
        return;
    }
    kx->setBigbannerBeingShown(true);
}

void MaxBanners::BigHandleOnAdFailedToLoad(const std::string&, const svc::AdError& error) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Max MRec failed to load: " + error.message);
    kx->setBigbannerBeingShown(false);
}

void MaxBanners::OnAdRevenuePaidEventBanner(const std::string&, const svc::MaxAdInfo& info) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // The check covers the impression report and the Firebase event only; the AppsFlyer report
    // below goes out either way.
    if (FirebaseManager::_FirebaseOkToUse) {
        kx->MaxImpressionReport(info);
        FirebaseManager::logMaxAdData(Status::AdPaid, Formats::Banner, kx->getPlaceholder_Banner(), &info);
    }
    Karvex_AppsFlyer::trackMaxRevenue(info, Formats::Banner);
}

void MaxBanners::OnAdRevenuePaidEventBigBanner(const std::string&, const svc::MaxAdInfo& info) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // Same split as for the banner, but the revenue is booked under MedRect and the big banner's
    // placeholder.
    if (FirebaseManager::_FirebaseOkToUse) {
        kx->MaxImpressionReport(info);
        FirebaseManager::logMaxAdData(Status::AdPaid, Formats::MedRect, kx->getPlaceholder_BigBanner(),
                                      &info);
    }
    Karvex_AppsFlyer::trackMaxRevenue(info, Formats::MedRect);
}

void MaxBanners::onBannerClicked(const std::string&, const svc::MaxAdInfo& info) {
    Clicked(false, info);
}

void MaxBanners::onBigBannerClicked(const std::string&, const svc::MaxAdInfo& info) {
    Clicked(true, info);
}

// `big` picks only the format and placeholder of the logged event; the steps before it, including
// the clicked flag, are shared by both formats.
void MaxBanners::Clicked(bool big, const svc::MaxAdInfo& info) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("BannerAd Clicked");
    kx->pauseOpenAdsTemporarily();
    kx->enableOpenAdsWhichWereTemporarilyPaused();
    kx->setisBannerClicked(true);
    if (big)
        FirebaseManager::logMaxAdData(Status::AdClick, Formats::MedRect, kx->getPlaceholder_BigBanner(),
                                      &info);
    else
        FirebaseManager::logMaxAdData(Status::AdClick, Formats::Banner, kx->getPlaceholder_Banner(), &info);
}

}  // namespace trove
