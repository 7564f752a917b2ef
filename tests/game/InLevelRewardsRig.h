#pragma once

// A real engine with one scene, a touch camera and the pieces of a level's rewards put together by
// hand: taps go through the same input path as a person's, videos through a scripted ads layer.

#include "FirstLaunchTestUtil.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "game/play/LevelManagerTrove.h"
#include "services/Analytics.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace in_level_rewards {

// Stands in for the ads layer: records each rewarded request; pays out only when told to.
struct ScriptedVideos {
    std::vector<std::string> placements;
    std::function<void()> pending;  // the payout of the last request, not yet run

    void Install() {
        trove::LevelManagerTrove::adsLayer.showRewarded = [this](const std::string& placement,
                                                                 std::function<void()> paid) {
            placements.push_back(placement);
            pending = std::move(paid);
        };
    }
    // The video of the last request was watched to the end.
    void PayOut() {
        auto paid = std::move(pending);
        pending = nullptr;
        if (paid) paid();
    }
};

struct Rig {
    eng::ScriptablePlatform platform;
    eng::MemorySettingsStore store;
    std::unique_ptr<eng::Engine> engine;
    eng::Scene* scene = nullptr;
    eng::Camera* camera = nullptr;
    first_launch::RecordingAnalytics analytics;
    ScriptedVideos videos;

    Rig() {
        eng::EngineServices s;
        s.platform = &platform;
        s.settings = &store;
        engine = std::make_unique<eng::Engine>(s);
        engine->GetRandom().Seed(7);
        engine->Scenes().Register("Rewards", [](eng::Scene&, std::vector<eng::LoadStep>&) {});
        scene = engine->Scenes().LoadNow("Rewards");
        eng::GameObject& cam = scene->CreateObject("Main Camera");
        camera = &cam.AddComponent<eng::Camera>(5.f);
        cam.AddComponent<eng::TouchCamera>();
        svc::InstallAnalytics(&analytics);
        trove::LevelManagerTrove::adsLayer = {};
    }
    ~Rig() {
        svc::InstallAnalytics(nullptr);
        trove::LevelManagerTrove::adsLayer = {};
        engine->Shutdown();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1.f / 60.f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    // A short press and release on the screen point of `world`, as a finger would.
    void TapWorld(glm::vec2 world) {
        const glm::vec2 at = camera->WorldToScreen(world);
        engine->GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 1, at});
        Frames();
        engine->GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 1, at});
        Frames();
    }
};

}  // namespace in_level_rewards
