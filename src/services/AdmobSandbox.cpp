/*
 * Joins the AdMob interface to the shared ad sandbox. Calls keep the caller's handlers in maps
 * keyed by ad id and pass the ad itself to the base class, whose events come back through Deliver.
 * Deliver picks the handlers that fit an event while holding handlersMutex_ and runs them after
 * releasing it. The mutex guards the maps and the initialised flag, because events may arrive on a
 * worker thread while the game calls in. Full-screen loads are answered through a load callback,
 * banner loads through the view's AdmobAdEvents.
 */
#include "services/AdmobSandbox.h"

#include "engine/Log.h"

#include <cmath>

namespace svc {

AdmobSandbox::AdmobSandbox(SandboxNetworkProfile profile, uint32_t seed)
    : AdSandbox("AdMob", "admob", std::move(profile), seed) {
    SetDelivery(Delivery::Worker);
}

AdmobSandbox::~AdmobSandbox() {
    // Has to run here: by the time the base destructor starts, the handler maps and this class's
    // Deliver are already gone.
    Shutdown();
}

void AdmobSandbox::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    SetDelivery(onMainThread ? Delivery::MainThread : Delivery::Worker);
}

void AdmobSandbox::Initialize(std::function<void()> onInitialized) {
    {
        // Stored before the event is queued, so Deliver finds the callback even if it runs at once
        // on another thread. The inner scope ends the lock before Queue.
        std::lock_guard lock(handlersMutex_);
        onInitialized_ = std::move(onInitialized);
    }
    Queue({.kind = EventKind::Initialized});
}

bool AdmobSandbox::IsInitialized() const {
    std::lock_guard lock(handlersMutex_);
    return initialized_;
}

void AdmobSandbox::Load(AdFormat format, const std::string& adUnitId,
                        std::function<void(AdId, const AdError*)> onLoaded) {
    // Banner formats are refused with a log line only; onLoaded is not called for them.
    if (!IsFullScreen(format)) {
        eng::LogWarn("Sandbox AdMob: {} is loaded through a banner view", AdFormatKey(format));
        return;
    }
    const AdId id = StartLoad(format, adUnitId);
    std::lock_guard lock(handlersMutex_);
    loadCallbacks_[id] = std::move(onLoaded);
}

void AdmobSandbox::SetEvents(AdId ad, AdmobAdEvents events) {
    // An id the base does not know is ignored, so events_ gains no entry for it.
    if (!Exists(ad)) return;
    std::lock_guard lock(handlersMutex_);
    events_[ad] = std::move(events);
}

bool AdmobSandbox::CanShowAd(AdId ad) const {
    return Showable(ad);
}

void AdmobSandbox::Show(AdId ad, std::function<void()> onUserEarnedReward) {
    {
        std::lock_guard lock(handlersMutex_);
        // Stored before StartShow so that the reward event can find it. An empty handler leaves an
        // earlier one for the same ad in place.
        if (onUserEarnedReward) rewards_[ad] = std::move(onUserEarnedReward);
    }
    StartShow(ad);
}

void AdmobSandbox::Destroy(AdId ad) {
    Remove(ad);
    // Full-screen ads and banner views share these maps. Erasing an absent key does nothing, so
    // one path serves both.
    std::lock_guard lock(handlersMutex_);
    loadCallbacks_.erase(ad);
    events_.erase(ad);
    rewards_.erase(ad);
    collapsible_.erase(ad);
}

AdId AdmobSandbox::CreateBannerView(AdFormat format, const std::string& adUnitId, AdmobAdSize size,
                                    AdmobAdPosition position, const std::string& collapsible) {
    // A view cannot hold a full-screen format, so such a request becomes a plain banner.
    if (IsFullScreen(format)) format = AdFormat::Banner;
    // The view answers only once it is asked to load, and shows when it does.
    const AdId view = CreateView(format, adUnitId, true, static_cast<int>(position), size.width, size.height);
    std::lock_guard lock(handlersMutex_);
    collapsible_[view] = collapsible;
    return view;
}

void AdmobSandbox::LoadBanner(AdId view) {
    Reload(view);
}

void AdmobSandbox::HideBanner(AdId view) {
    SetVisible(view, false);
}

void AdmobSandbox::ShowBanner(AdId view) {
    SetVisible(view, true);
}

std::string AdmobSandbox::CollapsibleOf(AdId view) const {
    std::lock_guard lock(handlersMutex_);
    auto it = collapsible_.find(view);
    return it == collapsible_.end() ? std::string() : it->second;
}

void AdmobSandbox::Deliver(const Event& e) {
    // Copies of the handlers, so they run without the lock and may call back in.
    AdmobAdEvents events;
    std::function<void(AdId, const AdError*)> onLoaded;
    std::function<void()> reward;
    std::function<void()> onInitialized;
    {
        std::lock_guard lock(handlersMutex_);
        if (e.kind == EventKind::Initialized) {
            initialized_ = true;
            // Emptied as it is taken, so each Initialize is answered once. The flag is set first,
            // so IsInitialized is already true inside the callback.
            onInitialized = std::exchange(onInitialized_, nullptr);
        }
        if (auto it = events_.find(e.ad); it != events_.end()) events = it->second;
        // The load callback is moved out and its entry erased, so a load is answered at most once.
        if (e.kind == EventKind::Loaded || e.kind == EventKind::LoadFailed) {
            if (auto it = loadCallbacks_.find(e.ad); it != loadCallbacks_.end()) {
                onLoaded = std::move(it->second);
                loadCallbacks_.erase(it);
            }
        }
        if (e.kind == EventKind::Rewarded) {
            if (auto it = rewards_.find(e.ad); it != rewards_.end()) reward = it->second;
        }
        // The show is over, so its handlers go. They were copied above, so this last event still
        // reaches them. A reward must be delivered before Closed, or its handler is no longer
        // there. A banner that fails to display keeps its events.
        if (e.kind == EventKind::Closed || (e.kind == EventKind::DisplayFailed && IsFullScreen(e.format))) {
            rewards_.erase(e.ad);
            events_.erase(e.ad);
        }
    }
    const bool banner = !IsFullScreen(e.format);
    switch (e.kind) {
        case EventKind::Initialized:
            if (onInitialized) onInitialized();
            break;
        case EventKind::Loaded:
            if (banner) {
                if (events.loaded) events.loaded();
            } else if (onLoaded) {
                onLoaded(e.ad, nullptr);
            }
            break;
        case EventKind::LoadFailed:
            if (banner) {
                if (events.loadFailed) events.loadFailed(e.error);
            } else if (onLoaded) {
                // The error belongs to the event, so a handler must copy what it wants to keep
                // after the call.
                onLoaded(0, &e.error);
            }
            break;
        case EventKind::Displayed:
            if (events.opened) events.opened();
            break;
        case EventKind::DisplayFailed:
            if (events.failedToShow) events.failedToShow(e.error);
            break;
        case EventKind::Impression:
            if (events.impression) events.impression();
            break;
        case EventKind::Paid:
            // Dollars to micro-units: 0.001 becomes 1000. Rounded, not cut off, because the
            // product can land just below the whole number.
            if (events.paid) events.paid({static_cast<int64_t>(std::llround(e.revenue * 1e6)), "USD", 3});
            break;
        case EventKind::Clicked:
            if (events.clicked) events.clicked();
            // A click on a banner opens its landing page over the app.
            if (banner && events.opened) events.opened();
            break;
        case EventKind::Rewarded:
            if (reward) reward();
            break;
        case EventKind::Closed:
            if (events.closed) events.closed();
            break;
    }
}

}  // namespace svc
