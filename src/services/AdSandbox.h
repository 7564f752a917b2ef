#pragma once

#include "services/AdSandboxControl.h"
#include "services/AdSandboxProfile.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace svc {

// The machinery both sandbox networks share: ads that take time to load, fill by chance, expire,
// play for a length and pay per impression, and the delivery of their events. The two networks
// (AdmobSandbox, MaxSandbox) translate the events into their SDK's callbacks.
//
// Delivery: events wait in a queue until Advance (the app's frame) or, for the driver's actions,
// until the action. On the main thread they are handed to Deliver right there; on the worker they
// are handed to a thread of the sandbox's own, and Advance returns once that thread has run them,
// so a script sees the same frames on any machine while the handlers really run elsewhere.
class AdSandbox : public AdSandboxControl {
  public:
    enum class EventKind {
        Initialized,
        Loaded,
        LoadFailed,
        Displayed,
        DisplayFailed,
        Impression,
        Paid,
        Clicked,
        Rewarded,
        Closed
    };
    struct Event {
        EventKind kind = EventKind::Loaded;
        AdFormat format = AdFormat::Interstitial;
        AdId ad = 0;
        std::string unit;
        AdError error;
        double revenue = 0;  // US dollars, Paid only
    };
    enum class Delivery { MainThread, Worker };

    ~AdSandbox() override;
    AdSandbox(const AdSandbox&) = delete;
    AdSandbox& operator=(const AdSandbox&) = delete;

    // Runs `seconds` of the app's clock: answers loads, plays the ad on screen, delivers events.
    void Advance(double seconds);
    [[nodiscard]] double Now() const;

    // --- AdSandboxControl ---------------------------------------------------------------------
    void SetFill(AdFormat format, double rate) override;
    void SetLatency(AdFormat format, double seconds) override;
    void FailNext(AdFormat format, SandboxStage stage, int count = 1) override;
    bool CloseAd() override;
    bool WatchToEnd() override;
    bool Click() override;
    [[nodiscard]] std::optional<SandboxFullScreen> FullScreen() const override;
    [[nodiscard]] std::vector<SandboxBanner> Banners() const override;
    [[nodiscard]] std::string_view Key() const override { return key_; }

    [[nodiscard]] const SandboxNetworkProfile& Profile() const { return profile_; }
    // Events handed over since creation, on any thread (for tests).
    [[nodiscard]] uint64_t Delivered() const;

  protected:
    AdSandbox(std::string network, std::string key, SandboxNetworkProfile profile, uint32_t seed);

    // Where an event goes; runs on the main thread or the worker as the delivery says. Never
    // called with the sandbox's lock held, so it may call back into the sandbox.
    virtual void Deliver(const Event& event) = 0;
    void SetDelivery(Delivery delivery);
    // The driver's actions deliver at once on the worker, or when `immediate` is set (MAX delivers
    // on the main thread, so at once there too); otherwise with the next Advance.
    void SetImmediateControl(bool immediate) { immediateControl_ = immediate; }
    // Ends the worker; the derived network calls it first thing in its destructor.
    void Shutdown();

    // Queues an event for the next delivery.
    void Queue(Event event);
    // Starts loading a new ad (or banner view). `visible` only matters for banners.
    AdId StartLoad(AdFormat format, const std::string& unit, bool visible = true, int position = 0,
                   int width = 0, int height = 0);
    // A banner view that loads only when Reload asks it to.
    AdId CreateView(AdFormat format, const std::string& unit, bool visible, int position, int width,
                    int height);
    // Loads a banner view again (a new impression when it answers).
    void Reload(AdId view);
    // Loaded, not shown, not expired.
    [[nodiscard]] bool Showable(AdId ad) const;
    // The showable ad of a unit, or 0; the ad of that unit still loading, or 0.
    [[nodiscard]] AdId ReadyAd(AdFormat format, const std::string& unit) const;
    [[nodiscard]] AdId LoadingAd(AdFormat format, const std::string& unit) const;
    // Shows a full-screen ad, or queues DisplayFailed with why it cannot.
    void StartShow(AdId ad);
    void SetVisible(AdId view, bool visible);
    void Remove(AdId ad);
    [[nodiscard]] bool Exists(AdId ad) const;
    [[nodiscard]] const std::string& NetworkName() const { return network_; }

  private:
    enum class State { Loading, Loaded, Showing };
    struct Ad {
        AdId id = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        State state = State::Loading;
        double readyAt = 0;
        double loadedAt = 0;
        double elapsed = 0;
        bool rewarded = false;
        bool banner = false;
        bool visible = true;
        int position = 0, width = 0, height = 0;
        uint64_t shownOrder = 0;
        bool filled = false;  // banners: the latest load filled
        bool gone = false;    // a full-screen ad whose load failed
    };

    void Flush();
    void FlushControl();
    void ResolveLoad(Ad& ad);  // lock held
    void WorkerLoop();
    [[nodiscard]] bool Expired(const Ad& ad) const;  // lock held
    Ad* Showing();                                   // lock held
    const Ad* Showing() const;

    const std::string network_;
    const std::string key_;

    mutable std::mutex mutex_;  // everything below up to the worker's part
    SandboxNetworkProfile profile_;
    std::mt19937 rng_;
    double now_ = 0;
    AdId nextId_ = 1;
    uint64_t shownCounter_ = 0;
    std::map<AdId, Ad> ads_;
    std::vector<Event> queue_;
    std::array<int, kAdFormatCount> failLoads_{};
    std::array<int, kAdFormatCount> failShows_{};
    uint64_t delivered_ = 0;
    Delivery delivery_ = Delivery::MainThread;
    bool immediateControl_ = false;

    // The worker: batches in, a count of batches done out.
    std::mutex workerMutex_;
    std::condition_variable workerWake_;
    std::condition_variable workerDone_;
    std::deque<std::vector<Event>> batches_;
    uint64_t submitted_ = 0, finished_ = 0;
    bool stopWorker_ = false;
    std::thread worker_;
};

}  // namespace svc
