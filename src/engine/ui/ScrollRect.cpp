/*
 * Scrolls a content rect behind a viewport by dragging, the wheel, inertia and a spring back to
 * the edges. Positions are the top-left corner of the content's screen box, in pixels with y down,
 * and SetContentScreenPos converts each move into anchoredPosition. BoundsOffset gives the
 * correction that would bring the content back within its limits, and the drag, wheel and
 * LateUpdate paths each apply it in their own way. LateUpdate samples velocity_ during a drag and
 * spends it after release. Listeners are told through Notify, which drops changes too small to
 * matter.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {

// How far content dragged `overStretch` past its end shows: less and less the farther it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // Approaches but never reaches viewSize: with a view of 1000, a stretch of 200 gives k = 1 - 1
    // / 1.11, so about 99 pixels show.
    const float k = 1.f - 1.f / (std::abs(overStretch) * 0.55f / viewSize + 1.f);
    return k * viewSize * (overStretch < 0.f ? -1.f : 1.f);
}

// A critically damped spring towards `target` (the classic game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below away from zero, so an elasticity of 0 becomes a very quick return.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target from either side; stopping there prevents a
    // bounce around it.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = 0.f;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::ViewportRect() const {
    // Without a viewport set, the object's own rect serves as one.
    if (RectTransform* v = viewport.Resolve()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::ContentScreenPos() const {
    const RectTransform* c = content.Resolve();
    if (!c) return {0.f, 0.f};
    const RectF r = c->ScreenRect();
    return {r.x, r.y};
}

void ScrollRect::SetContentScreenPos(glm::vec2 pos) {
    RectTransform* c = content.Resolve();
    if (!c) return;
    const glm::vec2 delta = pos - ContentScreenPos();
    if (delta == glm::vec2{0.f, 0.f}) return;
    // anchoredPosition lives in the parent's units; the content's own scale is about its pivot and
    // so does not change how far it travels.
    const RectTransform* parent = c->ParentRect();
    const UiMatrix m = parent ? parent->LocalToScreenUnrotated()
                              : CanvasToScreen(static_cast<float>(GetEngine().ReferenceSize().y));
    c->anchoredPosition += m.Inverse().ApplyVector(delta);
}

void ScrollRect::MoveContent(glm::vec2 screenDelta) {
    if (!horizontal) screenDelta.x = 0.f;
    if (!vertical) screenDelta.y = 0.f;
    SetContentScreenPos(ContentScreenPos() + screenDelta);
}

glm::vec2 ScrollRect::BoundsOffset() const {
    const RectTransform* c = content.Resolve();
    const RectTransform* v = ViewportRect();
    if (!c || !v) return {0.f, 0.f};
    const RectF cr = c->ScreenRect(), vr = v->ScreenRect();
    glm::vec2 off{0.f, 0.f};
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        const float cMin = a == 0 ? cr.x : cr.y, cSize = a == 0 ? cr.w : cr.h;
        const float vMin = a == 0 ? vr.x : vr.y, vSize = a == 0 ? vr.w : vr.h;
        // The start is tested first, so content that fits is pulled to the start even when it lies
        // wholly inside the view. For larger content at -700, 1000 long in a view from 0 to 500,
        // the end is at 300 and the offset is 200.
        if (cSize <= vSize || cMin > vMin)
            off[a] = vMin - cMin;  // too small: rests at the left / top; or a gap at the start
        else if (cMin + cSize < vMin + vSize)
            off[a] = vMin + vSize - (cMin + cSize);
    }
    return off;
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    const RectTransform* c = content.Resolve();
    const RectTransform* v = ViewportRect();
    if (!c || !v) return {0.f, 1.f};
    const RectF cr = c->ScreenRect(), vr = v->ScreenRect();
    const float sw = cr.w - vr.w, sh = cr.h - vr.h;
    // Screen y grows downwards, so y is flipped to make 1 the top and 0 the bottom. An axis with
    // nothing to scroll reports its start, which also avoids dividing by zero.
    return {sw > 0.f ? (vr.x - cr.x) / sw : 0.f, sh > 0.f ? 1.f - (vr.y - cr.y) / sh : 1.f};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    const RectTransform* c = content.Resolve();
    const RectTransform* v = ViewportRect();
    if (!c || !v) return;
    const RectF cr = c->ScreenRect(), vr = v->ScreenRect();
    glm::vec2 pos{cr.x, cr.y};
    if (cr.w > vr.w) pos.x = vr.x - std::clamp(p.x, 0.f, 1.f) * (cr.w - vr.w);
    // The inverse of NormalizedPosition: with 1000 pixels of overflow, p.y = 0.25 puts the
    // content's top 750 above the view's.
    if (cr.h > vr.h) pos.y = vr.y - (1.f - std::clamp(p.y, 0.f, 1.f)) * (cr.h - vr.h);
    SetContentScreenPos(pos);
    StopMovement();
    Notify();
}

void ScrollRect::StopMovement() {
    velocity_ = {0.f, 0.f};
}

void ScrollRect::OnBeginDrag(glm::vec2) {
    if (!content) return;
    StopMovement();
    dragging_ = true;
    // The drag is measured from this fixed start, not from where the content currently shows.
    // Otherwise each OnDrag would apply the rubber band to an already shortened position.
    dragStartPos_ = ContentScreenPos();
    dragDelta_ = {0.f, 0.f};
    prevPos_ = dragStartPos_;
    hasPrev_ = true;
}

void ScrollRect::OnDrag(glm::vec2 delta) {
    if (!dragging_ || !content) return;
    dragDelta_ += delta;
    glm::vec2 target = dragStartPos_ + dragDelta_;
    const glm::vec2 current = ContentScreenPos();
    if (!horizontal) target.x = current.x;
    if (!vertical) target.y = current.y;
    // Placed at the unrestricted target first because BoundsOffset measures the rects as they
    // stand; the position is then corrected below.
    SetContentScreenPos(target);
    if (movementType != MovementType::Unrestricted) {
        const glm::vec2 off = BoundsOffset();
        const RectF vr = ViewportRect()->ScreenRect();
        const glm::vec2 viewSize{vr.w, vr.h};
        glm::vec2 pos = target;
        for (int a = 0; a < 2; ++a) {
            if (off[a] == 0.f) continue;
            // target + off is the edge itself. Clamped stops there, while Elastic goes past it by
            // the shortened stretch; RubberDelta keeps the sign of off, so subtracting it leads
            // back towards the pointer.
            pos[a] = movementType == MovementType::Clamped
                         ? target[a] + off[a]
                         : target[a] + off[a] - RubberDelta(off[a], viewSize[a]);
        }
        SetContentScreenPos(pos);
    }
    Notify();
}

void ScrollRect::OnEndDrag(glm::vec2) {
    dragging_ = false;
}

bool ScrollRect::OnScroll(float delta) {
    if (!content || !IsActiveAndEnabled()) return false;
    // Drops any coasting, which would otherwise carry on after the wheel step.
    StopMovement();
    // Away from the user shows what is above (or to the left): the content moves down (right).
    if (vertical)
        MoveContent({0.f, delta * scrollSensitivity});
    else if (horizontal)
        MoveContent({delta * scrollSensitivity, 0.f});
    // Elastic content stops hard at the edge here too; the wheel has no rubber band.
    if (movementType != MovementType::Unrestricted) MoveContent(BoundsOffset());
    Notify();
    return true;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    // The drag sample below divides by dt, so a frame with no elapsed time is skipped.
    if (dt <= 0.f) return;
    glm::vec2 pos = ContentScreenPos();
    if (dragging_) {
        if (inertia && hasPrev_) {
            const glm::vec2 sample = (pos - prevPos_) / dt;
            // Blends in the newest speed so one uneven frame does not decide the throw: at dt =
            // 0.02 the sample weighs 0.2, and from 0.1 seconds up it replaces the old value.
            velocity_ = glm::mix(velocity_, sample, std::min(1.f, dt * 10.f));
        }
    } else {
        const glm::vec2 off = BoundsOffset();
        const bool axes[2] = {horizontal, vertical};
        for (int a = 0; a < 2; ++a) {
            if (!axes[a]) {
                velocity_[a] = 0.f;
                continue;
            }
            // Past an edge the spring takes over from coasting. It starts from the current
            // velocity_, so a fast throw can travel a little farther out before it returns.
            if (movementType == MovementType::Elastic && off[a] != 0.f) {
                if (std::abs(off[a]) < 0.5f) {
                    pos[a] += off[a];
                    velocity_[a] = 0.f;
                } else {
                    pos[a] = SmoothDamp(pos[a], pos[a] + off[a], velocity_[a], elasticity, dt);
                }
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second. Raising it to dt
                // makes the slowdown independent of frame rate: at 0.25, half the speed is left
                // after half a second.
                velocity_[a] *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
                if (std::abs(velocity_[a]) < 1.f) velocity_[a] = 0.f;
                pos[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.f;
            }
        }
        SetContentScreenPos(pos);
        if (movementType == MovementType::Clamped) {
            // Measured again because the content has just moved; hitting a limit on either axis
            // ends the motion on both.
            const glm::vec2 o = BoundsOffset();
            if (o != glm::vec2{0.f, 0.f}) {
                MoveContent(o);
                velocity_ = {0.f, 0.f};
            }
        }
        pos = ContentScreenPos();
    }
    prevPos_ = pos;
    hasPrev_ = true;
    Notify();
}

void ScrollRect::OnDisable() {
    // Any OnDrag that still arrives is then ignored until a new OnBeginDrag.
    dragging_ = false;
    hasPrev_ = false;
    StopMovement();
}

void ScrollRect::Notify() {
    const glm::vec2 p = NormalizedPosition();
    if (glm::length(p - lastNotified_) < 1e-5f) return;
    // Stored before the call, so a listener that sets the same position again does not trigger
    // another round.
    lastNotified_ = p;
    onValueChanged.Invoke(p);
}

}  // namespace eng::ui
