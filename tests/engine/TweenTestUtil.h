#pragma once

// A real engine (scriptable platform, settings in memory) with one empty scene, driven at 60 fps.

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tween_test {

inline constexpr float kFrame = 1.f / 60.f;

// A component whose value tweens can drive through tween::To.
class Probe final : public eng::Component {
    TROVE_COMPONENT(Probe)
    float value = 0.f;
};

struct World {
    eng::ScriptablePlatform platform;
    eng::MemorySettingsStore settings;
    std::unique_ptr<eng::Engine> engine;
    eng::Scene* scene = nullptr;

    World() {
        eng::EngineServices s;
        s.platform = &platform;
        s.settings = &settings;
        s.seed = 7;
        engine = std::make_unique<eng::Engine>(s);
        engine->Scenes().Register("Tweens", [](eng::Scene&, std::vector<eng::LoadStep>&) {});
        scene = engine->Scenes().LoadNow("Tweens");
    }

    eng::GameObject& Make(std::string name = "Object", eng::GameObject* parent = nullptr) {
        return scene->CreateObject(std::move(name), parent);
    }
    eng::TweenManager& Tweens() { return engine->Tweens(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // Whole frames closest to `seconds`.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }
    [[nodiscard]] uint64_t FrameCount() const { return engine->GetTime().FrameCount(); }
};

inline float X(const eng::GameObject& o) {
    return o.GetTransform().LocalPosition().x;
}

}  // namespace tween_test
