/*
 * Simulates an ad network on the app's own clock. Loads and shows are entries in ads_ whose
 * changes of state put events in queue_. Advance moves now_, answers the loads that have come due
 * and plays the ad on screen; Flush then hands the queued events to Deliver, on the calling thread
 * or on the worker. mutex_ guards the ads, the clock and the queue, workerMutex_ the batches and
 * their counters. Neither is taken while the other is held, and the delivering thread holds
 * neither during Deliver, so a handler may call back in.
 */
#include "services/AdSandbox.h"

#include "engine/Log.h"

#include <cmath>

namespace svc {

AdSandbox::AdSandbox(std::string network, std::string key, SandboxNetworkProfile profile, uint32_t seed)
    : network_(std::move(network)), key_(std::move(key)), profile_(std::move(profile)), rng_(seed) {}

AdSandbox::~AdSandbox() {
    Shutdown();
}

// The worker leaves only when batches_ is empty, so batches already handed over still go through
// Deliver before join returns. That is why a derived class must call this while its own members
// are alive. A second call finds nothing to join, so the base destructor can repeat it.
void AdSandbox::Shutdown() {
    {
        std::lock_guard lock(workerMutex_);
        stopWorker_ = true;
    }
    workerWake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AdSandbox::SetDelivery(Delivery delivery) {
    {
        std::lock_guard lock(mutex_);
        delivery_ = delivery;
    }
    // The thread starts once, on the first switch to Worker, and stays idle if delivery later goes
    // back to MainThread. Clearing stopWorker_ lets a new worker run after a Shutdown.
    if (delivery == Delivery::Worker && !worker_.joinable()) {
        std::lock_guard lock(workerMutex_);
        stopWorker_ = false;
        worker_ = std::thread([this] { WorkerLoop(); });
    }
}

double AdSandbox::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

uint64_t AdSandbox::Delivered() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

void AdSandbox::Queue(Event event) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(event));
}

// --- Loads -----------------------------------------------------------------------------------

AdId AdSandbox::StartLoad(AdFormat format, const std::string& unit, bool visible, int position, int width,
                          int height) {
    std::lock_guard lock(mutex_);
    Ad ad;
    ad.id = nextId_++;
    ad.format = format;
    ad.unit = unit;
    // The due time is fixed here: a load started at 10 s with a latency of 1.5 s is answered by
    // the first Advance that brings now_ to 11.5 or beyond.
    ad.readyAt = now_ + profile_.Of(format).latency;
    ad.banner = !IsFullScreen(format);
    ad.visible = visible;
    ad.position = position;
    ad.width = width;
    ad.height = height;
    const AdId id = ad.id;
    ads_.emplace(id, std::move(ad));
    return id;
}

AdId AdSandbox::CreateView(AdFormat format, const std::string& unit, bool visible, int position, int width,
                           int height) {
    // StartLoad takes mutex_ itself and std::mutex is not recursive, so the lock below may only be
    // taken after it returns.
    const AdId id = StartLoad(format, unit, visible, position, width, height);
    std::lock_guard lock(mutex_);
    ads_.at(id).state = State::Loaded;  // idle: not filled, not loading
    return id;
}

void AdSandbox::Reload(AdId view) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(view);
    if (it == ads_.end()) return;
    // filled is left alone, so a banner that was on screen stays listed and clickable until the
    // new load is answered. Calling this again while loading restarts the wait.
    it->second.state = State::Loading;
    it->second.readyAt = now_ + profile_.Of(it->second.format).latency;
}

void AdSandbox::ResolveLoad(Ad& ad) {
    auto& failLoads = failLoads_[static_cast<size_t>(ad.format)];
    const SandboxFormatProfile& f = profile_.Of(ad.format);
    Event e{.format = ad.format, .ad = ad.id, .unit = ad.unit};
    // A forced failure comes first and uses no random number. Otherwise one number is drawn per
    // load, even at a fill of 1, so for a given seed changing the fill does not shift the draws of
    // later loads. With a fill of 0.7 a draw of 0.69 fills and one of 0.7 does not.
    if (failLoads > 0) {
        --failLoads;
        e.kind = EventKind::LoadFailed;
        e.error = {profile_.codes.loadError, "Sandbox: the request failed"};
    } else if (std::uniform_real_distribution<double>(0.0, 1.0)(rng_) >= f.fill && f.fill < 1.0) {
        e.kind = EventKind::LoadFailed;
        e.error = {profile_.codes.noFill, "Sandbox: no fill"};
    } else {
        e.kind = EventKind::Loaded;
    }
    if (e.kind == EventKind::LoadFailed) {
        queue_.push_back(e);
        // A banner view stays (it may be loaded again); a failed full-screen ad is gone.
        ad.state = State::Loaded;
        ad.filled = false;
        // Only marked here: Advance is still iterating over ads_ when it calls this, and erases
        // the marked ads after its loop.
        ad.gone = !ad.banner;
        return;
    }
    ad.state = State::Loaded;
    ad.filled = true;
    ad.loadedAt = now_;
    queue_.push_back(e);
    if (ad.banner) {
        // A banner view counts an impression, and pays, each time it loads.
        ad.shownOrder = ++shownCounter_;
        queue_.push_back({.kind = EventKind::Impression, .format = ad.format, .ad = ad.id, .unit = ad.unit});
        queue_.push_back({.kind = EventKind::Paid,
                          .format = ad.format,
                          .ad = ad.id,
                          .unit = ad.unit,
                          .revenue = f.revenue});
    }
}

bool AdSandbox::Expired(const Ad& ad) const {
    // The limit itself counts as expired: loaded at 100 with an expiry of 3600, an ad is unusable
    // from 3700 on.
    return now_ - ad.loadedAt >= profile_.Of(ad.format).expiry;
}

bool AdSandbox::Showable(AdId id) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    return it != ads_.end() && !it->second.banner && it->second.state == State::Loaded &&
           !Expired(it->second);
}

AdId AdSandbox::ReadyAd(AdFormat format, const std::string& unit) const {
    std::lock_guard lock(mutex_);
    // The map is ordered by id and ids only grow, so the ad requested first wins.
    for (const auto& [id, ad] : ads_)
        if (ad.format == format && ad.unit == unit && !ad.banner && ad.state == State::Loaded && !Expired(ad))
            return id;
    return 0;
}

AdId AdSandbox::LoadingAd(AdFormat format, const std::string& unit) const {
    std::lock_guard lock(mutex_);
    for (const auto& [id, ad] : ads_)
        if (ad.format == format && ad.unit == unit && ad.state == State::Loading) return id;
    return 0;
}

bool AdSandbox::Exists(AdId id) const {
    std::lock_guard lock(mutex_);
    return ads_.contains(id);
}

void AdSandbox::Remove(AdId id) {
    std::lock_guard lock(mutex_);
    // Events already queued for the ad are still delivered; a load not yet answered never will be.
    ads_.erase(id);
}

void AdSandbox::SetVisible(AdId view, bool visible) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(view);
    if (it == ads_.end()) return;
    it->second.visible = visible;
    // Showing a view again makes it the latest one, which is what Click picks by.
    if (visible) it->second.shownOrder = ++shownCounter_;
}

// --- Shows -----------------------------------------------------------------------------------

AdSandbox::Ad* AdSandbox::Showing() {
    // At most one entry can match, because StartShow refuses a second ad while one is in this
    // state.
    for (auto& [id, ad] : ads_)
        if (!ad.banner && ad.state == State::Showing) return &ad;
    return nullptr;
}

const AdSandbox::Ad* AdSandbox::Showing() const {
    for (const auto& [id, ad] : ads_)
        if (!ad.banner && ad.state == State::Showing) return &ad;
    return nullptr;
}

void AdSandbox::StartShow(AdId id) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    Event failed{.kind = EventKind::DisplayFailed, .ad = id};
    failed.error.code = profile_.codes.showError;
    // The ad's format and unit are filled in only further down, so this failure is identified by
    // its id alone.
    if (it == ads_.end() || it->second.banner) {
        failed.error.message = "Sandbox: no such ad";
        queue_.push_back(failed);
        return;
    }
    Ad& ad = it->second;
    failed.format = ad.format;
    failed.unit = ad.unit;
    auto& failShows = failShows_[static_cast<size_t>(ad.format)];
    // The forced failure is tested last, so a FailNext count is spent only on a show that would
    // otherwise have worked. An ad refused while still loading, or already on screen, stays in
    // ads_; one refused from the Loaded state is erased below.
    if (ad.state != State::Loaded) {
        failed.error.message = ad.state == State::Loading ? "Sandbox: the ad is not loaded yet"
                                                          : "Sandbox: the ad was already shown";
    } else if (Expired(ad)) {
        failed.error.message = "Sandbox: the ad has expired";
    } else if (Showing()) {
        failed.error.message = "Sandbox: another ad is on screen";
    } else if (failShows > 0) {
        --failShows;
        failed.error.message = "Sandbox: the ad failed to show";
    } else {
        ad.state = State::Showing;
        ad.elapsed = 0;
        eng::LogInfo("Sandbox {}: showing {} for {}", network_, AdFormatKey(ad.format), ad.unit);
        queue_.push_back({.kind = EventKind::Displayed, .format = ad.format, .ad = id, .unit = ad.unit});
        queue_.push_back({.kind = EventKind::Impression, .format = ad.format, .ad = id, .unit = ad.unit});
        queue_.push_back({.kind = EventKind::Paid,
                          .format = ad.format,
                          .ad = id,
                          .unit = ad.unit,
                          .revenue = profile_.Of(ad.format).revenue});
        return;
    }
    // A failed show uses the ad up, as the networks do.
    if (ad.state == State::Loaded) ads_.erase(it);
    queue_.push_back(failed);
}

// --- The clock -------------------------------------------------------------------------------

void AdSandbox::Advance(double seconds) {
    // Keeps the clock from running backwards or turning into NaN; a step of 0 still answers due
    // loads and delivers events.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    {
        std::lock_guard lock(mutex_);
        now_ += seconds;
        std::vector<AdId> gone;
        for (auto& [id, ad] : ads_) {
            // Loads are answered in id order, whatever their due times, and loadedAt becomes the
            // time of this step: after one Advance(5) from 0, an ad due at 1 counts as loaded at
            // 5.
            if (ad.state == State::Loading && ad.readyAt <= now_) {
                ResolveLoad(ad);
                if (ad.gone) gone.push_back(id);
            } else if (!ad.banner && ad.state == State::Showing) {
                ad.elapsed += seconds;
                const bool rewardedFormat =
                    ad.format == AdFormat::Rewarded || ad.format == AdFormat::RewardedInterstitial;
                // The rewarded flag makes this happen once per ad. With a length of 15, going from
                // 14.9 to 15.1 pays. The ad then stays on screen until CloseAd or WatchToEnd ends
                // it.
                if (rewardedFormat && !ad.rewarded && ad.elapsed >= profile_.Of(ad.format).length) {
                    ad.rewarded = true;
                    queue_.push_back(
                        {.kind = EventKind::Rewarded, .format = ad.format, .ad = id, .unit = ad.unit});
                }
            }
        }
        for (AdId id : gone) ads_.erase(id);
    }
    // Must stay outside the block above, since Flush locks mutex_ again.
    Flush();
}

void AdSandbox::Flush() {
    std::vector<Event> batch;
    Delivery delivery;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue at once lets handlers queue new events while this batch runs;
        // those wait for the next flush.
        batch.swap(queue_);
        delivery = delivery_;
    }
    if (batch.empty()) return;
    // On the main thread, and on the worker itself (a handler that acts on an ad), events are
    // handed over right here; waiting for the worker from the worker would never end.
    if (delivery == Delivery::MainThread || std::this_thread::get_id() == worker_.get_id()) {
        for (const Event& e : batch) {
            Deliver(e);
            // Held only for the count and released at the end of each pass, before the next
            // Deliver.
            std::lock_guard lock(mutex_);
            ++delivered_;
        }
        return;
    }
    std::unique_lock lock(workerMutex_);
    batches_.push_back(std::move(batch));
    // The ticket is this batch's place in line: if four batches were submitted before, it is 5 and
    // the caller waits until finished_ reaches 5. The wait releases workerMutex_, which the worker
    // needs to fetch the batch.
    const uint64_t ticket = ++submitted_;
    workerWake_.notify_all();
    workerDone_.wait(lock, [&] { return finished_ >= ticket || stopWorker_; });
}

// Called after the driver's action has released mutex_. With neither condition met, the events
// stay queued for the next Advance.
void AdSandbox::FlushControl() {
    bool now;
    {
        std::lock_guard lock(mutex_);
        now = immediateControl_ || delivery_ == Delivery::Worker;
    }
    if (now) Flush();
}

void AdSandbox::WorkerLoop() {
    std::unique_lock lock(workerMutex_);
    for (;;) {
        workerWake_.wait(lock, [&] { return stopWorker_ || !batches_.empty(); });
        // Stopping alone is not enough to leave; remaining batches are run first.
        if (batches_.empty() && stopWorker_) return;
        std::vector<Event> batch = std::move(batches_.front());
        batches_.pop_front();
        // Handlers run without this lock, so other threads can submit batches meanwhile. finished_
        // goes up only after the whole batch has been delivered, because a caller in Flush takes
        // it as the sign to go on.
        lock.unlock();
        for (const Event& e : batch) {
            Deliver(e);
            std::lock_guard count(mutex_);
            ++delivered_;
        }
        lock.lock();
        ++finished_;
        workerDone_.notify_all();
    }
}

// --- Control ---------------------------------------------------------------------------------

void AdSandbox::SetFill(AdFormat format, double rate) {
    std::vector<std::string> warnings;
    const double clamped = ClampFill(rate, &warnings, key_ + " fill");
    for (const auto& w : warnings) eng::LogWarn("Sandbox: {}", w);
    std::lock_guard lock(mutex_);
    // ResolveLoad reads the fill when it answers, so this also affects loads already under way.
    profile_.Of(format).fill = clamped;
}

void AdSandbox::SetLatency(AdFormat format, double seconds) {
    std::vector<std::string> warnings;
    const double clamped = ClampLatency(seconds, &warnings, key_ + " latency");
    for (const auto& w : warnings) eng::LogWarn("Sandbox: {}", w);
    std::lock_guard lock(mutex_);
    // Loads already under way keep the due time they were given at their start; only later loads
    // and reloads use the new value.
    profile_.Of(format).latency = clamped;
}

void AdSandbox::FailNext(AdFormat format, SandboxStage stage, int count) {
    if (count < 0) count = 0;
    // Replaces what was left of an earlier count instead of adding to it, so 0 cancels pending
    // failures.
    std::lock_guard lock(mutex_);
    (stage == SandboxStage::Load ? failLoads_ : failShows_)[static_cast<size_t>(format)] = count;
}

bool AdSandbox::CloseAd() {
    {
        std::lock_guard lock(mutex_);
        Ad* ad = Showing();
        if (!ad) return false;
        // The event takes its copies before the erase, which destroys the object ad points to.
        queue_.push_back({.kind = EventKind::Closed, .format = ad->format, .ad = ad->id, .unit = ad->unit});
        ads_.erase(ad->id);
    }
    FlushControl();
    return true;
}

bool AdSandbox::WatchToEnd() {
    {
        std::lock_guard lock(mutex_);
        Ad* ad = Showing();
        if (!ad) return false;
        // Jumps to the end but never back, if the ad has already played past its length.
        ad->elapsed = std::max(ad->elapsed, profile_.Of(ad->format).length);
        const bool rewardedFormat =
            ad->format == AdFormat::Rewarded || ad->format == AdFormat::RewardedInterstitial;
        // Skipped when Advance has already paid the reward. Rewarded is queued before Closed, so a
        // handler knows of the reward by the time the ad closes.
        if (rewardedFormat && !ad->rewarded) {
            ad->rewarded = true;
            queue_.push_back(
                {.kind = EventKind::Rewarded, .format = ad->format, .ad = ad->id, .unit = ad->unit});
        }
        queue_.push_back({.kind = EventKind::Closed, .format = ad->format, .ad = ad->id, .unit = ad->unit});
        ads_.erase(ad->id);
    }
    FlushControl();
    return true;
}

bool AdSandbox::Click() {
    {
        std::lock_guard lock(mutex_);
        const Ad* target = Showing();
        // With no full-screen ad up, the visible, filled banner with the highest shownOrder is
        // taken: of 3 and 5, the one with 5.
        if (!target) {
            for (const auto& [id, ad] : ads_)
                if (ad.banner && ad.filled && ad.visible && (!target || ad.shownOrder > target->shownOrder))
                    target = &ad;
        }
        if (!target) return false;
        queue_.push_back(
            {.kind = EventKind::Clicked, .format = target->format, .ad = target->id, .unit = target->unit});
    }
    FlushControl();
    return true;
}

std::optional<SandboxFullScreen> AdSandbox::FullScreen() const {
    std::lock_guard lock(mutex_);
    const Ad* ad = Showing();
    if (!ad) return std::nullopt;
    const SandboxFormatProfile& f = profile_.Of(ad->format);
    // Returned by value, so the caller can draw from it after the lock is gone.
    return SandboxFullScreen{network_, ad->format,   ad->unit,    ad->elapsed,
                             f.length, f.closeAfter, ad->rewarded};
}

std::vector<SandboxBanner> AdSandbox::Banners() const {
    std::lock_guard lock(mutex_);
    std::vector<SandboxBanner> out;
    for (const auto& [id, ad] : ads_)
        if (ad.banner && ad.filled && ad.visible)
            out.push_back({network_, ad.format, ad.unit, ad.position, ad.width, ad.height});
    return out;
}

}  // namespace svc
