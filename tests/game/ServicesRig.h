/*
 * Boots the ads services inside a test engine and lets a test tap their buttons, read their texts
 * and check what they reported. Construction installs the two recorders behind the global service
 * pointers; Boot then has to run before Services, Find or Tap has anything to reach. Logged looks
 * only at lines written after the last MarkLog, which construction calls once.
 */
#pragma once

// The ads layer's app services in a scene of their own, with store stand-ins the test steers, a
// recording analytics sink and the log captured.

#include "Rig.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/GooglePlayReviewManager.h"
#include "game/ads/KarvexLog.h"
#include "game/ads/KarvexServices.h"
#include "game/scenes/ServiceDialogs.h"
#include "services/Analytics.h"
#include "services/StoreReview.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

struct RecordingAnalytics final : svc::Analytics {
    std::vector<std::string> events;
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    [[nodiscard]] int Count(std::string_view name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), std::string(name)));
    }
};

// The store's review service as a test wants it: answers at once, fails when told to.
struct FakeStoreReview final : svc::StoreReview {
    svc::ReviewErrorCode requestError = svc::ReviewErrorCode::NoError;
    svc::ReviewErrorCode launchError = svc::ReviewErrorCode::NoError;
    int requests = 0;
    int launches = 0;
    void RequestReviewFlow(std::function<void(svc::ReviewErrorCode, svc::ReviewInfo)> done) override {
        ++requests;
        // The callback runs before this returns, even with an error set, and carries the running
        // request count: the first request hands out 1, the second 2.
        done(requestError, svc::ReviewInfo{requests});
    }
    void LaunchReviewFlow(const svc::ReviewInfo&, std::function<void(svc::ReviewErrorCode)> done) override {
        ++launches;
        done(launchError);
    }
};

inline RigSetup ServicesSetup() {
    RigSetup setup;
    setup.assetsDir = TROVE_ASSETS;
    setup.utc = 1'766'000'000;
    setup.utcOffset = 0;
    setup.captureLog = true;
    return setup;
}

class ServicesRig : public Rig {
  public:
    // Install runs in the body, when the base and both recorder members are complete, so the
    // pointers it hands out refer to built objects.
    explicit ServicesRig(RigSetup setup = ServicesSetup()) : Rig(std::move(setup)) { Install(); }
    explicit ServicesRig(eng::MemorySettingsStore& store, RigSetup setup = ServicesSetup())
        : Rig(store, std::move(setup)) {
        Install();
    }
    // Members are destroyed after this body and the base after them, so both pointers are cleared
    // first; otherwise a service call during the engine's teardown would reach a dead recorder.
    ~ServicesRig() {
        svc::InstallAnalytics(nullptr);
        svc::InstallStoreReview(nullptr);
    }

    // Builds the services scene and runs its first frame (the switches are read at start).
    void Boot() {
        trove::KarvexLog::Restart();
        Load("Splash", [](eng::Scene& s) { trove::BuildKarvexServices(s); });
        Frames(1);
    }
    void RelaunchAndBoot() {
        // The recorders belong to the rig, so events and review counts from before the relaunch
        // stay and add up with the new ones.
        Relaunch();
        Boot();
    }

    trove::KarvexServices& Services() { return *trove::KarvexServices::instance; }
    eng::GameObject& Find(const std::string& path) {
        eng::GameObject* o = engine->Scenes().Survivors().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Click is called on the component itself, so the active check stands in for what a player
    // could reach: a button under a hidden dialog throws.
    void Tap(const std::string& path) {
        eng::GameObject& o = Find(path);
        if (!o.ActiveInHierarchy()) throw std::runtime_error(path + " is not active");
        o.GetComponent<eng::ui::Button>()->Click();
    }
    bool Active(const std::string& path) { return Find(path).ActiveInHierarchy(); }
    std::string Text(const std::string& path) { return Find(path).GetComponent<eng::ui::Text>()->text; }

    size_t MarkLog() { return logMark_ = eng::logging::Capture().Count(); }
    [[nodiscard]] bool Logged(const std::string& text) const {
        for (const auto& line : eng::logging::Capture().LinesSince(logMark_))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    RecordingAnalytics analytics;
    FakeStoreReview review;

  private:
    void Install() {
        svc::InstallAnalytics(&analytics);
        svc::InstallStoreReview(&review);
        MarkLog();
    }
    size_t logMark_ = 0;
};

}  // namespace testing_support
