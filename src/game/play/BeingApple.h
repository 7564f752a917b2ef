#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/core/Prefab.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace eng {
class Camera;
class TouchCamera;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace eng

namespace trove {

// An apple hanging in the level. When something hits it (a tap on it) it drops, and a copy of
// its picture flies from where it was into the progress bar. Each apple does this once. The
// engine has no physics bodies, so the fall is its own: gravity only, from rest.
class BeingApple final : public eng::Component {
    TROVE_COMPONENT(BeingApple)

  public:
    eng::Handle<eng::ui::Image> BarImage;
    eng::Handle<eng::GameObject> barParent;         // UI parent of the flying copy
    Prefab Prefb;                                   // the UI picture the copy is made of
    eng::Handle<eng::ui::RectTransform> targetPos;  // where the copy flies to
    eng::Handle<eng::GameObject> clone;             // the flying copy, once made
    bool IsCollected = false;
    eng::Handle<eng::Camera> Cam;  // the main camera when not set
    bool startMoving = false;
    float gravity = 9.81f;  // world units per second squared

    // Drops the apple; only the first call does anything.
    void ActivateApple();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    eng::Routine AppleRoutine();
    void LaunchCopy();

    bool falling_ = false;
    float fallSpeed_ = 0.f;
    eng::Handle<eng::TouchCamera> touch_;
    uint64_t pickId_ = 0;
};

}  // namespace trove
