/*
 * Shows, hides and reports two AdMob views, the simple banner and the medium rectangle, each with
 * its own id, position and hide flag. A show destroys the view before it, creates a new one,
 * attaches its events and only then asks for an ad. Events don't act where they arrive: they are
 * posted to handOff_, and Update runs them once a frame. The loaded handlers then settle with
 * Karvex whether the view counts as shown. Clicks and paid events go on to Firebase, and revenue
 * to AppsFlyer as well.
 */
#include "game/ads/AdmobBanners.h"

#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsShared.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex.h"
#include "game/ads/Karvex_AppsFlyer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace trove {

namespace {

using Status = FirebaseManager::AdStatus;
using Formats = FirebaseManager::AdFormats;
// Physical pixels per density-independent pixel of the phone the game is laid out for.
constexpr float kPixelsPerDp = 3.f;

void Log(std::string_view msg) {
    if (Karvex* kx = Karvex::Instance()) kx->log(msg);
}

}  // namespace

void AdmobBanners::Awake() {
    // The first component to wake keeps the static slot, while the Karvex slot goes to the latest
    // one; OnDestroy therefore checks the two separately.
    if (!instance) instance = this;
    if (Karvex* kx = Karvex::Instance()) kx->formats.admobBanners = this;
}

void AdmobBanners::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (Karvex* kx = Karvex::Instance(); kx && kx->formats.admobBanners == this)
        kx->formats.admobBanners = nullptr;
    // The views are held by id, so nothing else here frees them when the object goes; an id of 0
    // means there is none.
    if (svc::AdmobNetwork* admob = AdmobAds()) {
        if (SimplebannerView_) admob->Destroy(SimplebannerView_);
        if (BigBannerView_) admob->Destroy(BigBannerView_);
    }
}

void AdmobBanners::Update() {
    handOff_->Run();
}

// Only remembers the values, creating no view: until the first ShowBanner they are what the
// getters report.
void AdmobBanners::SetInitialBanner(svc::AdmobAdSize size, svc::AdmobAdPosition position) {
    CurrentSimpleBannerSize_ = size;
    CurrentSimpleBannerPosition_ = position;
}

// Only the vertical edge matters, so TopLeft gives "top" just as Top does; Center touches neither
// edge and gives an empty string.
std::string AdmobBanners::CollapsibleExtra(svc::AdmobAdPosition position) {
    switch (position) {
        case svc::AdmobAdPosition::Top:
        case svc::AdmobAdPosition::TopLeft:
        case svc::AdmobAdPosition::TopRight:
            return "top";
        case svc::AdmobAdPosition::Bottom:
        case svc::AdmobAdPosition::BottomLeft:
        case svc::AdmobAdPosition::BottomRight:
            return "bottom";
        case svc::AdmobAdPosition::Center:
            break;
    }
    return {};
}

// Turns the screen's pixels into density-independent units at a fixed 3 pixels each and derives
// the height from the width. A screen 1080 pixels wide gives 360 by 54; at 720 pixels the width is
// 240, whose 36 is raised to 50; at 2400 it is 800, whose 120 is cut to 90.
svc::AdmobAdSize AdmobBanners::AdaptiveSize() const {
    const float widthPx = static_cast<float>(GetEngine().GetPlatform().ScreenSize().x);
    const int width = std::max(1, static_cast<int>(widthPx / kPixelsPerDp));
    // Anchored adaptive banners are about a sixth of the width high, within 50 to 90.
    const int height = std::clamp(static_cast<int>(std::lround(width * 0.15)), 50, 90);
    return {width, height};
}

// Records the request before testing whether ads are removed or AdMob is present, so the getters
// answer with the last request even if no view came of it. CurrentSimpleBannerSize_ keeps the size
// asked for, not the adaptive size computed below.
void AdmobBanners::ShowBanner(svc::AdmobAdSize adSize, svc::AdmobAdPosition bannerPosition,
                              bool CanBannerBeCollapseAble, bool CanBannerBeAdaptive) {
    Karvex* kx = Karvex::Instance();
    svc::AdmobNetwork* admob = AdmobAds();
    if (!kx) return;
    // A hide sent earlier must not make SimpleHandleOnAdLoaded take down the view this call is
    // about to create.
    kx->setbannerHideCallSent(false);
    CurrentSimpleBannerSize_ = adSize;
    isCurrentoverRideFirebaseSize = CanBannerBeAdaptive;
    CurrentSimpleBannerPosition_ = bannerPosition;
    if (kx->areAdsRemoved()) {
        kx->log("Ads Are Removed.");
        return;
    }
    if (!admob) return;
    svc::AdmobAdSize size = adSize;
    if (CanBannerBeAdaptive) {
        size = AdaptiveSize();
        kx->log("Showing Adaptive Banner");
    } else {
        kx->log("Showing Custom Size Banner");
    }
    if (SimplebannerView_) admob->Destroy(std::exchange(SimplebannerView_, 0));
    std::string collapsible;
    if (CanBannerBeCollapseAble) {
        kx->log("Banners are Collapseable");
        collapsible = CollapsibleExtra(bannerPosition);
    }
    SimplebannerView_ =
        admob->CreateBannerView(svc::AdFormat::Banner, kx->AdmobBannerID, size, bannerPosition, collapsible);
    // Answers of a view that was replaced or hidden in the meantime are let go.
    const svc::AdId view = SimplebannerView_;
    svc::AdmobAdEvents events;
    events.loaded = PostTo<>(handOff_, [this, view] {
        if (view == SimplebannerView_) SimpleHandleOnAdLoaded();
    });
    events.loadFailed = PostTo<const svc::AdError&>(
        handOff_, [this](const svc::AdError& e) { SimpleHandleOnAdFailedToLoad(e); });
    events.opened = PostTo<>(handOff_, [this] { SimpleHandleOnAdOpened(); });
    events.closed = PostTo<>(handOff_, [this] { SimpleHandleOnAdClosed(); });
    events.paid =
        PostTo<const svc::AdmobAdValue&>(handOff_, [this](const svc::AdmobAdValue& v) { onBannerAdPaid(v); });
    // The handlers must be attached before LoadBanner, or a quick answer could find none.
    admob->SetEvents(SimplebannerView_, std::move(events));
    admob->LoadBanner(SimplebannerView_);
    FirebaseManager::logAdmobData(Status::AdRequest, Formats::Banner, kx->getPlaceholder_Banner());
}

// Follows the same steps as ShowBanner at the fixed medium rectangle size, with an empty
// collapsible extra and its own view id and hide flag, so neither call disturbs the other's view.
void AdmobBanners::showBigBanner(svc::AdmobAdPosition bigBannerPosition) {
    Karvex* kx = Karvex::Instance();
    svc::AdmobNetwork* admob = AdmobAds();
    if (!kx) return;
    kx->setbigBannerHideCallSent(false);
    CurrentBigBannerPosition_ = bigBannerPosition;
    if (kx->areAdsRemoved()) {
        kx->log("Ads are removed.");
        return;
    }
    if (!admob) return;
    if (BigBannerView_) admob->Destroy(std::exchange(BigBannerView_, 0));
    BigBannerView_ = admob->CreateBannerView(svc::AdFormat::MRec, kx->AdmobBigBannerID,
                                             svc::kAdmobMediumRectangle, bigBannerPosition, {});
    const svc::AdId view = BigBannerView_;
    svc::AdmobAdEvents events;
    events.loaded = PostTo<>(handOff_, [this, view] {
        if (view == BigBannerView_) BigHandleOnAdLoaded();
    });
    events.loadFailed = PostTo<const svc::AdError&>(
        handOff_, [this](const svc::AdError& e) { BigHandleOnAdFailedToLoad(e); });
    events.opened = PostTo<>(handOff_, [this] { BigHandleOnAdOpened(); });
    events.closed = PostTo<>(handOff_, [this] { BigHandleOnAdClosed(); });
    events.paid = PostTo<const svc::AdmobAdValue&>(
        handOff_, [this](const svc::AdmobAdValue& v) { onBigBannerAdPaid(v); });
    admob->SetEvents(BigBannerView_, std::move(events));
    admob->LoadBanner(BigBannerView_);
    FirebaseManager::logAdmobData(Status::AdRequest, Formats::MedRect, kx->getPlaceholder_BigBanner());
}

// Raises the hide flag and tells Karvex the banner is gone even when there is no view, then
// destroys any view and zeroes the id. The zero also makes a loaded event still queued for that
// view fail its id check.
void AdmobBanners::hideBanner() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->setbannerHideCallSent(true);
    kx->setbannerBeingShown(false);
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && SimplebannerView_) admob->Destroy(SimplebannerView_);
    SimplebannerView_ = 0;
}

void AdmobBanners::hideBigBanner() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->setbigBannerHideCallSent(true);
    kx->setBigbannerBeingShown(false);
    if (svc::AdmobNetwork* admob = AdmobAds(); admob && BigBannerView_) admob->Destroy(BigBannerView_);
    BigBannerView_ = 0;
}

// The queue gets here only for a view that is still the current one. If the hide flag is up, the
// banner is taken down instead of being marked as shown.
void AdmobBanners::SimpleHandleOnAdLoaded() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Admob Banner Loaded.");
    if (kx->getbannerHideCallSent()) {
        kx->setbannerHideCallSent(false);
        hideBanner();
        // hideBanner has just raised the flag again; clearing it here marks the hide as dealt
        // with.
        kx->setbannerHideCallSent(false);
        return;
    }
    kx->setbannerBeingShown(true);
}

void AdmobBanners::SimpleHandleOnAdFailedToLoad(const svc::AdError& error) {
    Log("Admob Banner failed to load: " + error.message);
}

void AdmobBanners::SimpleHandleOnAdOpened() {
    Clicked(false);
}

void AdmobBanners::SimpleHandleOnAdClosed() {
    Log("Admob Banner Closed.");
}

void AdmobBanners::onBannerAdPaid(const svc::AdmobAdValue& value) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    // The value is in millionths of the currency unit, so 12500 is logged as 0.0125, while the
    // trackers below get it unconverted.
    kx->log(fmt::format("onBannerAdPaid {} {}", static_cast<double>(value.Value) / 1e6, value.CurrencyCode));
    Karvex_AppsFlyer::trackAdmobRevenue(value, Formats::Banner);
    FirebaseManager::logAdmobData(Status::AdPaid, Formats::Banner, kx->getPlaceholder_Banner(), &value);
}

void AdmobBanners::BigHandleOnAdLoaded() {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("Admob MRec Loaded.");
    if (kx->getbigBannerHideCallSent()) {
        kx->setbigBannerHideCallSent(false);
        hideBigBanner();
        kx->setbigBannerHideCallSent(false);
        return;
    }
    kx->setBigbannerBeingShown(true);
}

void AdmobBanners::BigHandleOnAdFailedToLoad(const svc::AdError& error) {
    Log("Admob MRec failed to load: " + error.message);
}

void AdmobBanners::BigHandleOnAdOpened() {
    Clicked(true);
}

void AdmobBanners::BigHandleOnAdClosed() {
    Log("Admob MRec Closed.");
}

void AdmobBanners::onBigBannerAdPaid(const svc::AdmobAdValue& value) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log(
        fmt::format("onBigBannerAdPaid {} {}", static_cast<double>(value.Value) / 1e6, value.CurrencyCode));
    Karvex_AppsFlyer::trackAdmobRevenue(value, Formats::MedRect);
    FirebaseManager::logAdmobData(Status::AdPaid, Formats::MedRect, kx->getPlaceholder_BigBanner(), &value);
}

// Shared by both opened handlers, since an opened event is what counts as a click here; big only
// selects the format and placement that are logged.
void AdmobBanners::Clicked(bool big) {
    Karvex* kx = Karvex::Instance();
    if (!kx) return;
    kx->log("BannerAd Clicked");
    kx->pauseOpenAdsTemporarily();
    kx->enableOpenAdsWhichWereTemporarilyPaused();
    kx->setisBannerClicked(true);
    if (big)
        FirebaseManager::logAdmobData(Status::AdClick, Formats::MedRect, kx->getPlaceholder_BigBanner());
    else
        FirebaseManager::logAdmobData(Status::AdClick, Formats::Banner, kx->getPlaceholder_Banner());
}

}  // namespace trove
