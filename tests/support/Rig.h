#pragma once

// The one way a test builds a real engine: the scriptable platform, settings in memory (the rig's
// own, or a store that outlives it as the device's outlives the app), driven at 60 frames a second.
// Rigs for particular screens derive from it and add only the scene they build.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline constexpr float kFrame = 1.f / 60.f;

// What a rig starts from; each field left alone keeps the engine's or the platform's default.
struct RigSetup {
    std::string assetsDir = eng::EngineServices{}.assetsDir;
    uint32_t seed = 0;
    eng::FontService* fonts = nullptr;
    eng::AudioDevice* audio = nullptr;
    std::string appVersion = "1.0.0";
    std::optional<int64_t> utc;        // the platform's start otherwise
    std::optional<int64_t> utcOffset;  // the environment's zone otherwise
    std::optional<glm::ivec2> screen;  // physical pixels
    bool captureLog = false;           // route log lines to the capture, before the engine exists
    // Runs before each engine is made (first launch and relaunches): what a fresh process resets.
    std::function<void()> freshProcess;
};

class Rig {
  public:
    explicit Rig(RigSetup setup = {}) : Rig(nullptr, std::move(setup)) {}
    explicit Rig(eng::MemorySettingsStore& store, RigSetup setup = {}) : Rig(&store, std::move(setup)) {}
    ~Rig() {
        if (engine) engine->Shutdown();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    eng::Engine& operator*() { return *engine; }
    eng::Engine* operator->() { return engine.get(); }

    // Ends the app and starts it again on the same platform and store; scenes are registered anew.
    void Relaunch() {
        engine->Shutdown();
        engine.reset();
        Start();
    }

    // Registers a scene built by `build` and loads it now.
    eng::Scene& Load(const std::string& name, std::function<void(eng::Scene&)> build = {}) {
        engine->Scenes().Register(name, [build](eng::Scene& s, eng::LoadSteps&) {
            if (build) build(s);
        });
        return *engine->Scenes().LoadNow(name);
    }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
    // Whole frames closest to `seconds`.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

  private:
    Rig(eng::MemorySettingsStore* store, RigSetup setup)
        : platform(setup.appVersion), settings(store ? *store : own_), setup_(std::move(setup)) {
        if (setup_.utc) platform.SetUtc(*setup_.utc);
        if (setup_.utcOffset) platform.SetUtcOffset(*setup_.utcOffset);
        if (setup_.screen) platform.SetScreenSize(*setup_.screen);
        if (setup_.captureLog) eng::logging::Setup("", false);
        Start();
    }
    void Start() {
        if (setup_.freshProcess) setup_.freshProcess();
        eng::EngineServices s;
        s.platform = &platform;
        s.settings = &settings;
        s.fonts = setup_.fonts;
        s.audio = setup_.audio;
        s.assetsDir = setup_.assetsDir;
        s.seed = setup_.seed;
        engine = std::make_unique<eng::Engine>(s);
        // A test's frames stand for 1/60 s whatever they take: loads run whole in one, as in the
        // headless runtime, so no test hangs on the machine's speed.
        engine->Scenes().SetLoadBudget(eng::SceneManager::kWholeLoads);
    }

    eng::MemorySettingsStore own_;

  public:
    eng::ScriptablePlatform platform;
    eng::MemorySettingsStore& settings;
    std::unique_ptr<eng::Engine> engine;

  private:
    RigSetup setup_;
};

}  // namespace testing_support
