#pragma once

// A real engine with one scene, a touch camera and the pieces of a level's rewards put together by
// hand: taps go through the same input path as a person's, videos through a scripted ads layer.

#include "FirstLaunchTestUtil.h"
#include "Rig.h"

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "game/ads/FirebaseManager.h"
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
    std::vector<std::string> rewards;  // what each asked-for video pays, as the ad tells it
    std::function<void()> pending;     // the payout of the last request, not yet run

    void Install() {
        trove::LevelManagerTrove::adsLayer.showRewarded =
            [this](const std::string& placement, const std::string& reward, std::function<void()> paid) {
                placements.push_back(placement);
                rewards.push_back(reward);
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

struct Rig : testing_support::Rig {
    eng::MemorySettingsStore& store = settings;
    eng::Scene* scene = nullptr;
    eng::Camera* camera = nullptr;
    first_launch::RecordingAnalytics analytics;
    ScriptedVideos videos;

    Rig() {
        engine->GetRandom().Seed(7);
        scene = &Load("Rewards");
        eng::GameObject& cam = scene->CreateObject("Main Camera");
        camera = &cam.AddComponent<eng::Camera>(5.f);
        cam.AddComponent<eng::TouchCamera>();
        svc::InstallAnalytics(&analytics);
        trove::FirebaseManager::_FirebaseOkToUse = true;
        trove::LevelManagerTrove::adsLayer = {};
    }
    ~Rig() {
        trove::FirebaseManager::_FirebaseOkToUse = false;
        svc::InstallAnalytics(nullptr);
        trove::LevelManagerTrove::adsLayer = {};
        engine->Shutdown();
    }
    void Frames(int n = 1) { testing_support::Rig::Frames(n); }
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
