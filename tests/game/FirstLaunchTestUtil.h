#pragma once

#include "SavedText.h"

// The real game's scenes in a real engine over in-memory settings and the scriptable platform: one
// GameRun is one process of the app; a relaunch is a new GameRun on the same store.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "game/core/GameManager.h"
#include "game/scenes/Scenes.h"
#include "game/shell/ResourceLoader.h"
#include "services/Analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace first_launch {

inline constexpr float kFrame = 1.f / 60.f;

class RecordingAnalytics final : public svc::Analytics {
  public:
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    [[nodiscard]] int Count(std::string_view name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    std::vector<std::string> events;
};

class GameRun {
  public:
    explicit GameRun(eng::MemorySettingsStore& store, std::string assetsDir = TROVE_ASSETS,
                     std::string version = "1.0.0")
        : platform(std::move(version)) {
        // What a fresh process starts with.
        trove::GameManager::firstOpen = false;
        trove::ResourceLoader::Pool.clear();
        eng::EngineServices services;
        services.platform = &platform;
        services.settings = &store;
        services.assetsDir = std::move(assetsDir);
        engine = std::make_unique<eng::Engine>(services);
        trove::RegisterScenes(engine->Scenes());
    }
    ~GameRun() { engine->Shutdown(); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Starts the app on its first scene, as main does.
    void Launch(const char* scene = trove::kSplashScene) {
        ASSERT_NE(engine->Scenes().LoadNow(scene), nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Runs frames until `scene` is active; the number of frames it took, or -1 past `maxSeconds`.
    int FramesUntilScene(const std::string& scene, float maxSeconds) {
        const int limit = static_cast<int>(maxSeconds / kFrame);
        for (int i = 1; i <= limit; ++i) {
            engine->Frame(kFrame);
            if (ActiveSceneName() == scene) return i;
        }
        return -1;
    }

    [[nodiscard]] std::string ActiveSceneName() const {
        eng::Scene* s = engine->Scenes().ActiveScene();
        return s ? s->Name() : "";
    }
    // An object of the active scene by path ("Root/Child"), or null.
    [[nodiscard]] eng::GameObject* Find(const std::string& path) const {
        eng::Scene* s = engine->Scenes().ActiveScene();
        return s ? s->Find(path) : nullptr;
    }
    template <typename T>
    [[nodiscard]] T* Get(const std::string& path) const {
        eng::GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    eng::ScriptablePlatform platform;
    std::unique_ptr<eng::Engine> engine;
};

// Installs a recording analytics sink and captures log lines for one test.
class FirstLaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::logging::Setup("", false);
        logMark_ = eng::logging::Capture().Count();
        svc::InstallAnalytics(&analytics);
    }
    void TearDown() override { svc::InstallAnalytics(nullptr); }

    [[nodiscard]] bool Logged(const std::string& needle) const {
        for (const auto& line : eng::logging::Capture().LinesSince(logMark_))
            if (line.find(needle) != std::string::npos) return true;
        return false;
    }
    // Every saved key with its value as text, sorted by key.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> Saved() const {
        return testing_support::SavedAsText(store);
    }

    eng::MemorySettingsStore store;
    RecordingAnalytics analytics;

  private:
    size_t logMark_ = 0;
};

}  // namespace first_launch
