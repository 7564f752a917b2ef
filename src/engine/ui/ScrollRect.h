#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/ui/PointerHandler.h"

#include <glm/vec2.hpp>

namespace eng::ui {

class RectTransform;

// Scrolls `content` inside `viewport` (default: this object's rect) by dragging and by the mouse
// wheel. The viewport clips what is drawn and hit. Past the ends the content stretches like a
// rubber band while dragged and springs back in about `elasticity` seconds; let go while moving it
// glides on, its speed falling to `decelerationRate` of itself each second. Content smaller than
// the viewport sits at its top (vertical) or left (horizontal). Runs on unscaled time.
class ScrollRect final : public Component, public PointerHandler {
    TROVE_COMPONENT(ScrollRect)

  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 80.f;  // SCREEN pixels per wheel step

    // 0..1 per axis: x 0 = left end shown, y 0 = bottom end shown (1 = top).
    [[nodiscard]] glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    Signal<glm::vec2> onValueChanged;
    // Ends gliding and springing at once.
    void StopMovement();
    [[nodiscard]] glm::vec2 Velocity() const { return velocity_; }
    [[nodiscard]] bool IsDragging() const { return dragging_; }
    // The viewport's RectTransform (this object's when none is set).
    [[nodiscard]] RectTransform* ViewportRect() const;

    void OnBeginDrag(glm::vec2 screen) override;
    void OnDrag(glm::vec2 delta) override;
    void OnEndDrag(glm::vec2 screen) override;
    bool OnScroll(float delta) override;
    [[nodiscard]] bool TakesPress() const override { return false; }
    [[nodiscard]] bool TakesDrag() const override { return true; }

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    // How far (SCREEN pixels, y down) the content must move to be back within bounds.
    [[nodiscard]] glm::vec2 BoundsOffset() const;
    void MoveContent(glm::vec2 screenDelta);
    [[nodiscard]] glm::vec2 ContentScreenPos() const;
    void SetContentScreenPos(glm::vec2 pos);
    void Notify();

    glm::vec2 velocity_{0.f, 0.f};  // SCREEN pixels per second
    glm::vec2 dragStartPos_{0.f, 0.f};
    glm::vec2 dragDelta_{0.f, 0.f};
    glm::vec2 prevPos_{0.f, 0.f};
    bool dragging_ = false;
    bool hasPrev_ = false;
    glm::vec2 lastNotified_{-1.f, -1.f};
};

}  // namespace eng::ui
