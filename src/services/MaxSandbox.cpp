/*
 * Plays the part of MAX on top of the shared ad sandbox. Requests become loads, shows and views
 * kept by the base class, and its events come back through Deliver, which picks the callback set
 * by the event's format and raises the matching handler. Full-screen ads are looked up in the base
 * by format and unit, while banner and MRec views are tracked here in banners_. That map also
 * decides which view's events still count.
 */
#include "services/MaxSandbox.h"

#include "engine/Log.h"

namespace svc {

MaxSandbox::MaxSandbox(SandboxNetworkProfile profile, uint32_t seed)
    : AdSandbox("MAX", "max", std::move(profile), seed) {
    SetDelivery(Delivery::MainThread);
    SetImmediateControl(true);
}

MaxSandbox::~MaxSandbox() {
    // Done here and not left to the base: once this body ends, callbacks_, banners_ and this
    // class's Deliver are gone, and an event could no longer be delivered.
    Shutdown();
}

std::string MaxSandbox::FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MRec:
            return "MREC";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::RewardedInterstitial:
            return "REWARDED_INTER";
        case AdFormat::AppOpen:
            return "APPOPEN";
    }
    // Reached only by a value outside the cases above, which then reads as an interstitial.
    return "INTER";
}

void MaxSandbox::InitializeSdk(const std::string&, std::function<void()> onInitialized) {
    // Kept until the Initialized event is delivered; IsInitialized stays false until then. A
    // second call before that replaces the first callback, which then never runs.
    onInitialized_ = std::move(onInitialized);
    Queue({.kind = EventKind::Initialized});
}

bool MaxSandbox::IsInitialized() const {
    return initialized_;
}

void MaxSandbox::SetCallbacks(AdFormat format, MaxAdCallbacks callbacks) {
    // The format's numeric value is the index, so each format must stay below kAdFormatCount. The
    // whole set is replaced: a handler left empty in the new one is no longer called.
    callbacks_[static_cast<size_t>(format)] = std::move(callbacks);
}

void MaxSandbox::LoadAd(AdFormat format, const std::string& adUnitId) {
    if (!IsFullScreen(format)) {
        eng::LogWarn("Sandbox MAX: {} is loaded by creating it", AdFormatKey(format));
        return;
    }
    // One ad per unit: a load in flight answers for both requests; a new load replaces a loaded ad.
    if (LoadingAd(format, adUnitId)) return;
    // The old ad goes before the new load has its answer, so a reload that fails does not bring it
    // back.
    if (AdId old = ReadyAd(format, adUnitId)) Remove(old);
    (void)StartLoad(format, adUnitId);
}

bool MaxSandbox::IsAdReady(AdFormat format, const std::string& adUnitId) const {
    return ReadyAd(format, adUnitId) != 0;
}

void MaxSandbox::ShowAd(AdFormat format, const std::string& adUnitId) {
    const AdId ad = ReadyAd(format, adUnitId);
    if (!ad) {
        // The refusal is queued as an event like any other outcome, so the caller hears of it
        // through OnAdDisplayFailedEvent and not from a return value.
        Queue({.kind = EventKind::DisplayFailed,
               .format = format,
               .unit = adUnitId,
               .error = {Profile().codes.showError, "Sandbox: the ad is not ready"}});
        return;
    }
    StartShow(ad);
}

void MaxSandbox::CreateBanner(AdFormat format, const std::string& adUnitId, MaxBannerPosition position) {
    if (IsFullScreen(format)) format = AdFormat::Banner;
    // One unit has one view. Without this the earlier view would stay in the sandbox with no entry
    // in banners_ to reach it by.
    DestroyBanner(adUnitId);
    const int w = format == AdFormat::MRec ? 300 : 320;
    const int h = format == AdFormat::MRec ? 250 : 50;
    // Created hidden and loading at once, as MAX does; ShowBanner makes it visible.
    const AdId view = CreateView(format, adUnitId, false, static_cast<int>(position), w, h);
    Reload(view);
    // From here on Deliver accepts events of this view, and no other, for the unit.
    banners_[adUnitId] = view;
}

void MaxSandbox::SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) {}

void MaxSandbox::ShowBanner(const std::string& adUnitId) {
    if (auto it = banners_.find(adUnitId); it != banners_.end()) SetVisible(it->second, true);
}

void MaxSandbox::HideBanner(const std::string& adUnitId) {
    if (auto it = banners_.find(adUnitId); it != banners_.end()) SetVisible(it->second, false);
}

void MaxSandbox::DestroyBanner(const std::string& adUnitId) {
    if (auto it = banners_.find(adUnitId); it != banners_.end()) {
        // The id is read from the entry, so the view is removed before the entry is erased. An
        // unknown unit is ignored, which lets CreateBanner call this every time.
        Remove(it->second);
        banners_.erase(it);
    }
}

void MaxSandbox::ShowMediationDebugger() {
    ++debuggerOpened_;
    eng::LogInfo("Sandbox MAX: mediation debugger opened");
}

void MaxSandbox::Deliver(const Event& e) {
    if (e.kind == EventKind::Initialized) {
        initialized_ = true;
        // The member is emptied before the call, so the callback runs once and may itself call
        // InitializeSdk without its new callback being wiped. The flag is already set, so
        // IsInitialized answers true inside it.
        if (auto done = std::exchange(onInitialized_, nullptr)) done();
        return;
    }
    // A banner destroyed before its answer says nothing more.
    if (!IsFullScreen(e.format)) {
        auto it = banners_.find(e.unit);
        // The id is compared as well as the unit: if view 7 was replaced by view 9 under the same
        // unit, a late event of 7 is dropped.
        if (it == banners_.end() || it->second != e.ad) return;
    }
    // A copy, so a handler that calls SetCallbacks for its own format does not destroy the
    // function that is running.
    const MaxAdCallbacks cb = callbacks_[static_cast<size_t>(e.format)];
    // Revenue is filled in for Paid alone; the other events carry 0, not the -1 that means
    // unknown.
    MaxAdInfo info{.AdUnitIdentifier = e.unit,
                   .AdFormat = FormatName(e.format),
                   .NetworkName = Profile().sourceName,
                   .NetworkPlacement = "sandbox",
                   .Placement = {},
                   .Revenue = e.kind == EventKind::Paid ? e.revenue : 0,
                   .RevenuePrecision = "exact"};
    switch (e.kind) {
        case EventKind::Initialized:
        case EventKind::Impression:
            break;
        case EventKind::Loaded:
            if (cb.OnAdLoadedEvent) cb.OnAdLoadedEvent(e.unit, info);
            break;
        case EventKind::LoadFailed:
            if (cb.OnAdLoadFailedEvent) cb.OnAdLoadFailedEvent(e.unit, e.error);
            break;
        case EventKind::Displayed:
            if (cb.OnAdDisplayedEvent) cb.OnAdDisplayedEvent(e.unit, info);
            break;
        case EventKind::DisplayFailed:
            if (cb.OnAdDisplayFailedEvent) cb.OnAdDisplayFailedEvent(e.unit, e.error, info);
            break;
        case EventKind::Paid:
            if (cb.OnAdRevenuePaidEvent) cb.OnAdRevenuePaidEvent(e.unit, info);
            break;
        case EventKind::Clicked:
            if (cb.OnAdClickedEvent) cb.OnAdClickedEvent(e.unit, info);
            break;
        case EventKind::Rewarded:
            // The reward is the default one, 1 "coins", whatever the unit.
            if (cb.OnAdReceivedRewardEvent) cb.OnAdReceivedRewardEvent(e.unit, MaxReward{}, info);
            break;
        case EventKind::Closed:
            if (cb.OnAdHiddenEvent) cb.OnAdHiddenEvent(e.unit, info);
            break;
    }
}

}  // namespace svc
