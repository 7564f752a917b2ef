#pragma once

#include "Rig.h"
#include "SavedText.h"

// The real game's scenes in a real engine over in-memory settings and the scriptable platform: one
// GameRun is one process of the app; a relaunch is a new GameRun on the same store.

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/ads/FirebaseManager.h"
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

using testing_support::kFrame;

class RecordingAnalytics final : public svc::Analytics {
  public:
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    [[nodiscard]] int Count(std::string_view name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    std::vector<std::string> events;
};

class GameRun : public testing_support::Rig {
  public:
    explicit GameRun(eng::MemorySettingsStore& store, std::string assetsDir = TROVE_ASSETS,
                     std::string version = "1.0.0")
        : Rig(store, {.assetsDir = std::move(assetsDir),
                      .appVersion = std::move(version),
                      // What a fresh process starts with.
                      .freshProcess = [] {
                          trove::GameManager::firstOpen = false;
                          trove::ResourceLoader::Pool.clear();
                      }}) {
        trove::RegisterScenes(engine->Scenes());
    }

    // Starts the app on its first scene, as main does.
    void Launch(const char* scene = trove::kSplashScene) {
        ASSERT_NE(engine->Scenes().LoadNow(scene), nullptr);
    }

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
};

// Installs a recording analytics sink, with Firebase ready, and captures log lines for one test.
class FirstLaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::logging::Setup("", false);
        logMark_ = eng::logging::Capture().Count();
        svc::InstallAnalytics(&analytics);
        trove::FirebaseManager::_FirebaseOkToUse = true;
    }
    void TearDown() override {
        trove::FirebaseManager::_FirebaseOkToUse = false;
        svc::InstallAnalytics(nullptr);
    }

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
