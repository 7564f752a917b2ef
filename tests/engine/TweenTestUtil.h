#pragma once

// A real engine (scriptable platform, settings in memory) with one empty scene, driven at 60 fps.

#include "Rig.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tween_test {

using testing_support::kFrame;

// A component whose value tweens can drive through tween::To.
class Probe final : public eng::Component {
    TROVE_COMPONENT(Probe)
    float value = 0.f;
};

struct World : testing_support::Rig {
    eng::Scene* scene = nullptr;

    World() : Rig({.seed = 7}) { scene = &Load("Tweens"); }

    eng::GameObject& Make(std::string name = "Object", eng::GameObject* parent = nullptr) {
        return scene->CreateObject(std::move(name), parent);
    }
    eng::TweenManager& Tweens() { return engine->Tweens(); }
    [[nodiscard]] uint64_t FrameCount() const { return engine->GetTime().FrameCount(); }
};

inline float X(const eng::GameObject& o) {
    return o.GetTransform().LocalPosition().x;
}

}  // namespace tween_test
