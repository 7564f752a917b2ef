#pragma once

// A real engine with one empty scene and a camera, for the world's tests.

#include "Rig.h"

#include "engine/GameObject.h"
#include "engine/gfx/Texture.h"
#include "engine/input/Input.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"

#include <memory>

namespace world_test {

struct World : testing_support::Rig {
    eng::Scene* scene = nullptr;
    eng::Camera* camera = nullptr;

    // Camera at `at` showing 2 * `size` world units of height (1080x1920 screen).
    explicit World(glm::vec2 at = {0.f, 0.f}, float size = 5.f) {
        scene = &Load("World");
        eng::GameObject& cam = scene->CreateObject("Main Camera");
        cam.GetTransform().SetPosition(at);
        camera = &cam.AddComponent<eng::Camera>(size);
    }

    eng::WorldSystem& W() { return engine->World(); }
    eng::TouchCamera& AddTouchCamera() { return camera->GetGameObject().AddComponent<eng::TouchCamera>(); }
    glm::vec2 CameraPosition() const { return camera->GetTransform().Position(); }

    void Frames(int n = 1) { Rig::Frames(n); }
    void Push(eng::PointerEvent::Type type, int finger, glm::vec2 at) {
        engine->GetInput().Push(eng::PointerEvent{type, finger, at});
    }
    void Down(int finger, glm::vec2 at) { Push(eng::PointerEvent::Type::Down, finger, at), Frames(); }
    void Move(int finger, glm::vec2 at) { Push(eng::PointerEvent::Type::Move, finger, at), Frames(); }
    void Up(int finger, glm::vec2 at) { Push(eng::PointerEvent::Type::Up, finger, at), Frames(); }
    // Press, move in `steps` frames to `to`, release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 10, int finger = 0) {
        Down(finger, from);
        for (int i = 1; i <= steps; ++i) Move(finger, from + (to - from) * (static_cast<float>(i) / steps));
        Up(finger, to);
    }
    void Tap(glm::vec2 at) {
        Down(0, at);
        Up(0, at);
    }
};

// A plain texture of the given size, for sprites.
inline std::shared_ptr<const eng::Texture> MakeTexture(int w, int h) {
    return std::make_shared<eng::Texture>("test", eng::Image(w, h));
}

}  // namespace world_test
