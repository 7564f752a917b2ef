#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/gfx/RenderList.h"
#include "engine/input/InputEvent.h"

#include <glm/vec2.hpp>

#include <vector>

namespace eng {

class Camera;
class GameObject;

// Lets a person move the main camera: one finger pans (the world follows the finger), two fingers
// pinch-zoom about their centre, the wheel zooms about the cursor. The view stays within the zoom
// limits and inside `boundary`. A short press that barely moves is a tap. Goes on the camera's
// object; the switch is the component's enabled flag (turning it off drops the gesture in hand).
// Start applies the zoom limits and the boundary once; call ClampView after changing them later.
class TouchCamera final : public Component {
    TROVE_COMPONENT(TouchCamera)

  public:
    float minZoom = 1.f;   // smallest orthographic size (closest in)
    float maxZoom = 10.f;  // largest orthographic size (farthest out)
    RectF boundary;        // world box (x, y = bottom-left) the view stays in; empty: no limit
    bool panEnabled = true;
    bool inertia = true;              // glide on after a flick
    float decelerationRate = 0.135f;  // glide speed kept after one second
    float glideMinSpeed = 0.f;        // screen px/s a release needs to glide at all
    float glideMaxDistance = 0.f;     // screen px a glide may travel; 0: no limit
    float tapSlop = 24.f;             // screen px a tap may move
    float tapTime = 0.5f;             // seconds a tap may last
    float wheelStep = 0.1f;           // zoom per wheel notch
    bool wheelZoom = true;            // off: wheel notches are ignored (pinch still zooms)
    // Screen px along the bottom that something drawn over the view covers (an ad banner): the view
    // may reach that far below the boundary, so the boundary's bottom edge can show above it.
    float bottomInset = 0.f;

    // SCREEN position of a tap, then the object under it if a collider is hit there.
    Signal<glm::vec2> onTap;
    Signal<GameObject&> onPick;

    // Dragging, pinching or gliding.
    [[nodiscard]] bool IsMoving() const;
    [[nodiscard]] bool IsDragging() const { return mode_ == Mode::Pan && dragging_; }
    [[nodiscard]] bool IsPinching() const { return mode_ == Mode::Pinch; }
    // Ends a glide at once.
    void StopMovement() { velocity_ = {0.f, 0.f}; }
    // Forgets the touches in progress without a tap (focus lost, scene change).
    void CancelGestures() { Reset(); }
    // Applies the zoom limits and the boundary now (after changing them from code).
    void ClampView();
    // Sets the zoom (clamped) keeping the world point under `screen` where it is.
    void ZoomAbout(glm::vec2 screen, float orthographicSize);

    // Called by the world.
    void HandlePointer(const PointerEvent& e);
    void HandleWheel(const WheelEvent& e);
    void Step(float unscaledDelta);

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    enum class Mode { None, Pan, Pinch };
    struct Finger {
        int id = 0;
        glm::vec2 down{0.f, 0.f};
        glm::vec2 at{0.f, 0.f};
    };
    [[nodiscard]] Camera* Cam() const;
    Finger* FindFinger(int id);
    void BeginPan(const Finger& f, bool asDrag);
    void BeginPinch();
    // The glide a release at velocity_ starts: none below glideMinSpeed, shortened to glideMaxDistance.
    void StartGlide();
    void UpdatePinch();
    // Moves the camera there, kept inside the boundary.
    void MoveCamera(glm::vec2 position);
    [[nodiscard]] glm::vec2 Clamped(glm::vec2 position, float size) const;
    [[nodiscard]] float ClampZoom(float size) const;
    void Reset();

    std::vector<Finger> fingers_;
    Mode mode_ = Mode::None;
    bool dragging_ = false;     // the press went past the tap slop
    bool tapPossible_ = false;  // no second finger, no drag, not too long so far
    double downTime_ = 0.0;
    glm::vec2 panAnchor_{0.f, 0.f};    // world point held under the finger
    glm::vec2 pinchAnchor_{0.f, 0.f};  // world point held under the fingers' centre
    glm::vec2 pinchStartCentre_{0.f, 0.f};
    float pinchStartDistance_ = 1.f;
    float pinchStartSize_ = 5.f;
    glm::vec2 velocity_{0.f, 0.f};    // world units per second
    glm::vec2 frameStart_{0.f, 0.f};  // camera position at the start of this frame's drag
};

}  // namespace eng
