/*
 * Turns pointer and wheel events into panning, pinch zoom, taps and a glide for the Camera on the
 * same object. HandlePointer tracks the fingers and switches mode_ between None, Pan and Pinch,
 * while Step samples the drag speed and, after release, runs the glide. Panning and zooming share
 * one method: remember the world point under a screen point, then shift the camera by the
 * difference to what lies there now. Positions pass through MoveCamera, which keeps the view in
 * the boundary, and sizes through ClampZoom.
 */
#include "engine/world/TouchCamera.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/world/Camera.h"
#include "engine/world/WorldSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Below this (screen px per second) a glide is over.
constexpr float kGlideStop = 20.f;
// How fast the flick speed follows the finger (per second).
constexpr float kVelocityResponse = 20.f;
}  // namespace

Camera* TouchCamera::Cam() const {
    return GetGameObject().GetComponent<Camera>();
}

// A finger resting within tapSlop does not count as movement; a pinch does even when its fingers
// are still.
bool TouchCamera::IsMoving() const {
    return (mode_ == Mode::Pan && dragging_) || mode_ == Mode::Pinch ||
           (mode_ == Mode::None && (velocity_.x != 0.f || velocity_.y != 0.f));
}

void TouchCamera::Start() {
    ClampView();
}

void TouchCamera::OnDisable() {
    Reset();
}

// With the fingers forgotten, later Move and Up events of those touches find no Finger and are
// ignored until a new Down.
void TouchCamera::Reset() {
    fingers_.clear();
    mode_ = Mode::None;
    dragging_ = false;
    tapPossible_ = false;
    velocity_ = {0.f, 0.f};
}

float TouchCamera::ClampZoom(float size) const {
    // Sorted because std::clamp needs lo <= hi, so swapped limits still work.
    const float lo = std::min(minZoom, maxZoom), hi = std::max(minZoom, maxZoom);
    if (!std::isfinite(size)) return hi;
    return std::clamp(size, lo, hi);
}

glm::vec2 TouchCamera::Clamped(glm::vec2 p, float size) const {
    // A boundary without area means no limit.
    if (!(boundary.w > 0.f && boundary.h > 0.f)) return p;
    const Camera* cam = Cam();
    const glm::vec2 screen = cam ? cam->ScreenSize() : glm::vec2{1.f, 1.f};
    const glm::vec2 half{size * screen.x / screen.y, size};
    // A view wider than the box cannot fit: centre it on that axis.
    auto axis = [](float v, float lo, float extent, float h) {
        if (2.f * h >= extent) return lo + extent * 0.5f;
        // With a box from x = -10, 20 wide, and a half view of 2.8125, the centre stays within
        // -7.1875 and 7.1875.
        return std::clamp(v, lo + h, lo + extent - h);
    };
    // Converts screen pixels to world units: 192 of 1920 pixels at size 5 are 1 unit. Lowering the
    // box by that much lets its bottom edge be scrolled up above the inset strip.
    const float inset = std::clamp(bottomInset, 0.f, screen.y * 0.5f) * 2.f * size / screen.y;
    return {axis(p.x, boundary.x, boundary.w, half.x),
            axis(p.y, boundary.y - inset, boundary.h + inset, half.y)};
}

void TouchCamera::MoveCamera(glm::vec2 position) {
    Camera* cam = Cam();
    if (!cam || !std::isfinite(position.x) || !std::isfinite(position.y)) return;
    // Clamps with the current size, so callers that zoom must set orthographicSize before moving.
    GetTransform().SetPosition(Clamped(position, cam->orthographicSize));
}

void TouchCamera::ClampView() {
    Camera* cam = Cam();
    if (!cam) return;
    cam->orthographicSize = ClampZoom(cam->orthographicSize);
    MoveCamera(GetTransform().Position());
}

void TouchCamera::ZoomAbout(glm::vec2 screen, float size) {
    Camera* cam = Cam();
    if (!cam) return;
    // Must be read before the size changes. If the camera is at 0 and the point at x = 2, halving
    // the size leaves x = 1 under it, so the camera moves by +1. At the boundary the clamp wins
    // and the point may slide.
    const glm::vec2 before = cam->ScreenToWorld(screen);
    cam->orthographicSize = ClampZoom(size);
    MoveCamera(GetTransform().Position() + before - cam->ScreenToWorld(screen));
}

// The result points into fingers_, so adding or erasing a finger invalidates it.
TouchCamera::Finger* TouchCamera::FindFinger(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

// Uses the camera unchecked; HandlePointer returns early when there is none. Without asDrag the
// view holds still until the finger passes tapSlop.
void TouchCamera::BeginPan(const Finger& f, bool asDrag) {
    Camera* cam = Cam();
    mode_ = Mode::Pan;
    dragging_ = asDrag;
    panAnchor_ = cam->ScreenToWorld(f.at);
    // Step measures its first frame's speed from here.
    frameStart_ = GetTransform().Position();
    velocity_ = {0.f, 0.f};
}

void TouchCamera::BeginPinch() {
    Camera* cam = Cam();
    mode_ = Mode::Pinch;
    dragging_ = false;
    tapPossible_ = false;
    velocity_ = {0.f, 0.f};
    pinchStartCentre_ = (fingers_[0].at + fingers_[1].at) * 0.5f;
    pinchAnchor_ = cam->ScreenToWorld(pinchStartCentre_);
    // At least one pixel, so fingers on the same spot cannot make the ratio zero.
    pinchStartDistance_ = std::max(glm::distance(fingers_[0].at, fingers_[1].at), 1.f);
    pinchStartSize_ = cam->orthographicSize;
}

void TouchCamera::StartGlide() {
    const Camera* cam = Cam();
    // The velocity is in world units; the glide limits are in screen pixels, so the same flick
    // behaves alike at each zoom.
    const float speed = glm::length(velocity_) * (cam ? cam->PixelsPerUnit() : 1.f);
    if (!std::isfinite(speed) || speed < glideMinSpeed) {
        velocity_ = {0.f, 0.f};
        return;
    }
    // Each frame moves at the speed it starts with, then the speed falls to rate^dt of itself: at
    // 60 frames a second the whole glide runs speed * dt / (1 - rate^dt).
    const float rate = std::clamp(decelerationRate, 0.f, 1.f);
    // A limit of zero or less means no cap. A rate of 1 never slows down, and would make the
    // divisor below zero.
    if (glideMaxDistance <= 0.f || rate >= 1.f) return;
    constexpr float kFrame = 1.f / 60.f;
    const float travel = speed * kFrame / (1.f - std::pow(rate, kFrame));
    // Travel is proportional to speed, so a glide of 600 pixels against a limit of 300 starts at
    // half the velocity.
    if (travel > glideMaxDistance) velocity_ *= glideMaxDistance / travel;
}

void TouchCamera::UpdatePinch() {
    Camera* cam = Cam();
    const float distance = std::max(glm::distance(fingers_[0].at, fingers_[1].at), 1.f);
    // Worked from the pinch's start, so rounding does not build up: fingers going from 200 to 400
    // pixels apart turn size 5 into 2.5.
    cam->orthographicSize = ClampZoom(pinchStartSize_ * pinchStartDistance_ / distance);
    // The world point first under the fingers' centre stays under it; without pan the centre is
    // held where the pinch began.
    const glm::vec2 centre = panEnabled ? (fingers_[0].at + fingers_[1].at) * 0.5f : pinchStartCentre_;
    MoveCamera(GetTransform().Position() + pinchAnchor_ - cam->ScreenToWorld(centre));
}

void TouchCamera::HandlePointer(const PointerEvent& e) {
    Camera* cam = Cam();
    if (!IsActiveAndEnabled() || !cam) return;
    const double now = GetEngine().GetTime().RealTime();

    switch (e.type) {
        case PointerEvent::Type::Down: {
            if (FindFinger(e.pointer)) return;  // a second press without a release: keep the first
            fingers_.push_back({e.pointer, e.position, e.position});
            if (fingers_.size() == 1) {
                BeginPan(fingers_[0], false);  // also catches a glide
                tapPossible_ = true;
                downTime_ = now;
            } else if (fingers_.size() == 2) {
                BeginPinch();
            }
            return;
        }
        case PointerEvent::Type::Move: {
            Finger* f = FindFinger(e.pointer);
            if (!f) return;
            f->at = e.position;
            const size_t index = static_cast<size_t>(f - fingers_.data());
            if (mode_ == Mode::Pan && index == 0) {
                if (!dragging_ && glm::distance(f->at, f->down) > tapSlop) {
                    dragging_ = true;
                    // Stays false even if the finger comes back, so a drag cannot end as a tap.
                    tapPossible_ = false;
                }
                // The anchor dates from the press, so the first drag step also makes up the
                // distance covered within tapSlop.
                if (dragging_ && panEnabled)
                    MoveCamera(GetTransform().Position() + panAnchor_ - cam->ScreenToWorld(f->at));
            } else if (mode_ == Mode::Pinch && index < 2) {
                UpdatePinch();
            }
            return;
        }
        case PointerEvent::Type::Up: {
            Finger* f = FindFinger(e.pointer);
            if (!f) return;
            f->at = e.position;
            const size_t index = static_cast<size_t>(f - fingers_.data());
            // Decided before the erase, which invalidates f and changes the finger count.
            const bool tap = tapPossible_ && fingers_.size() == 1 && mode_ == Mode::Pan && !dragging_ &&
                             now - downTime_ < tapTime && glm::distance(f->at, f->down) <= tapSlop;
            fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(index));
            if (fingers_.empty()) {
                if (mode_ == Mode::Pan && dragging_ && inertia && panEnabled)
                    StartGlide();
                else
                    velocity_ = {0.f, 0.f};
                // The state is back to idle before the listeners below run.
                mode_ = Mode::None;
                dragging_ = false;
                tapPossible_ = false;
                if (tap) {
                    onTap.Invoke(e.position);
                    if (GameObject* hit = GetEngine().World().Raycast(e.position)) onPick.Invoke(*hit);
                }
            } else if (fingers_.size() == 1) {
                // A pinch lost a finger: the other one goes on panning, never a tap.
                BeginPan(fingers_[0], true);
            } else if (index < 2) {
                // One of the pinching pair left while others remain: the new first two need fresh
                // anchors, or the view would jump. Losing a later finger changes nothing.
                BeginPinch();
            }
            return;
        }
    }
}

void TouchCamera::HandleWheel(const WheelEvent& e) {
    Camera* cam = Cam();
    if (!IsActiveAndEnabled() || !wheelZoom || !cam || !std::isfinite(e.delta)) return;
    // With a wheelStep of 0.1, delta 1 scales the size by 0.9 and delta -1 by about 1.11, so
    // opposite turns cancel out. The 0.9 cap keeps the base above zero.
    const float factor = std::pow(1.f - std::clamp(wheelStep, 0.f, 0.9f), e.delta);
    ZoomAbout(e.position, cam->orthographicSize * factor);
}

void TouchCamera::Step(float dt) {
    Camera* cam = Cam();
    // Also turns away a NaN dt; zero would divide by zero below.
    if (!cam || !(dt > 0.f)) return;
    const glm::vec2 at = GetTransform().Position();
    if (mode_ == Mode::Pan && dragging_) {
        // Follow the finger's speed over the last frames, so a drag that stopped does not fling.
        const glm::vec2 frameVelocity = (at - frameStart_) / dt;
        // At 60 frames a second each frame closes a third of the gap; from dt = 0.05 up the
        // frame's speed is taken whole.
        velocity_ += (frameVelocity - velocity_) * std::min(1.f, dt * kVelocityResponse);
        frameStart_ = at;
        return;
    }
    if (mode_ != Mode::None || (velocity_.x == 0.f && velocity_.y == 0.f)) return;

    const glm::vec2 wanted = at + velocity_ * dt;
    // MoveCamera may clamp, so a gap between wanted and reached shows which axis met the boundary.
    MoveCamera(wanted);
    const glm::vec2 now = GetTransform().Position();
    // Hitting the boundary ends the glide on that axis.
    if (std::fabs(now.x - wanted.x) > 1e-5f) velocity_.x = 0.f;
    if (std::fabs(now.y - wanted.y) > 1e-5f) velocity_.y = 0.f;
    // Raising the rate to dt makes the decay independent of frame length: two steps of 1/60 slow
    // it as much as one of 1/30.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
    // The decay alone would not reach zero for a long time, and IsMoving would stay true.
    if (glm::length(velocity_) * cam->PixelsPerUnit() < kGlideStop) velocity_ = {0.f, 0.f};
}

}  // namespace eng
