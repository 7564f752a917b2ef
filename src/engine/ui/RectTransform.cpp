/*
 * Turns anchors, pivot, offsets and Transform scale and rotation into a rect in canvas units and
 * two maps to the screen, one with rotations and one without. The getters go through Placed, which
 * brings the parent chain up to date first and then reuses its cached result unless something it
 * depends on has changed. That is why the public fields can be written directly with no call to
 * mark them dirty. The setters work the other way: they take the parent's rect or map from Above
 * and solve for sizeDelta or anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <cstring>

namespace eng::ui {

namespace {

RectF ScreenArea(const Engine& engine) {
    const glm::ivec2 size = engine.ReferenceSize();
    return {0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)};
}

}  // namespace

void RectTransform::SetStretch() {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    anchoredPosition = {0.f, 0.f};
    sizeDelta = {0.f, 0.f};
}

void RectTransform::SetSizeAlong(int axis, float size) {
    // The root's rect is the screen regardless of sizeDelta, so there is nothing to solve for.
    if (IsCanvasRoot()) return;
    RectF p;
    UiMatrix m;
    Above(p, m, false);
    const float span = axis == 0 ? p.w : p.h;
    // The anchors already supply part of the size: in a parent 1000 wide, anchors 0.1 to 0.9 give
    // 800, so a size of 600 needs sizeDelta -200.
    sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * span;
}

void RectTransform::SetSize(glm::vec2 size) {
    SetSizeAlong(0, size.x);
    SetSizeAlong(1, size.y);
}

glm::vec2 RectTransform::Size() const {
    const RectF r = Rect();
    return {r.w, r.h};
}

RectF RectTransform::RectIn(const RectF& parent) const {
    const glm::vec2 origin{parent.x, parent.y}, span{parent.w, parent.h};
    const glm::vec2 lo = origin + anchorMin * span;
    const glm::vec2 hi = origin + anchorMax * span;
    const glm::vec2 size = hi - lo + sizeDelta;
    // The pivot picks the point between the anchors that anchoredPosition counts from. For a
    // parent 1000 wide at 0, anchors 0 to 1, centred pivot and sizeDelta -100, the size is 900,
    // the reference 500 and the corner 50.
    const glm::vec2 reference = lo + (hi - lo) * pivot;
    const glm::vec2 corner = reference + anchoredPosition - size * pivot;
    return {corner.x, corner.y, size.x, size.y};
}

UiMatrix RectTransform::NodeMatrix(const RectF& rect, bool withRotation) const {
    const Transform& t = GetTransform();
    const glm::vec2 scale = t.LocalScale() * feedbackScale_;
    const float degrees = withRotation ? t.LocalRotation() : 0.f;
    if (scale == glm::vec2{1.f, 1.f} && degrees == 0.f) return {};
    return AboutPivot({rect.x + rect.w * pivot.x, rect.y + rect.h * pivot.y}, scale, degrees);
}

RectTransform* RectTransform::ParentRect() const {
    return const_cast<RectTransform*>(Placed().parent);
}

bool RectTransform::IsCanvasRoot() const {
    const Canvas* c = GetGameObject().GetComponent<Canvas>();
    return c && c->IsRoot();
}

RectTransform::Inputs RectTransform::CurrentInputs() const {
    const Transform& t = GetTransform();
    return {anchorMin,      anchorMax,         pivot,          anchoredPosition,           sizeDelta,
            t.LocalScale(), t.LocalRotation(), feedbackScale_, GetEngine().ReferenceSize()};
}

const RectTransform::Placement& RectTransform::Placed() const {
    Placement& p = placed_;
    // The search for the parent is repeated only after a hierarchy change; ancestors without a
    // RectTransform are passed over.
    if (const uint64_t epoch = GameObject::HierarchyEpoch(); p.epoch != epoch) {
        // Something changed somewhere; what was worked out stands if this rect's place did not.
        p.epoch = epoch;
        const bool root = IsCanvasRoot();
        const RectTransform* above = nullptr;
        if (!root)
            for (GameObject* o = GetGameObject().Parent(); o && !above; o = o->Parent())
                above = o->GetComponent<RectTransform>();
        // Version 0 forces the recalculation below, even if the inputs compare equal.
        if (root != p.root || above != p.parent) version_ = 0;
        p.root = root;
        p.parent = above;
    }
    const RectTransform* parent = p.parent;
    // Refreshes the parent first, so the version read on the next line is its current one. This
    // recursion is how a change high in the tree reaches the rects below it.
    const Placement* above = parent ? &parent->Placed() : nullptr;
    const uint64_t parentVersion = parent ? parent->version_ : 0;
    const Inputs inputs = CurrentInputs();
    // Comparing bytes works while Inputs has no padding between its members; keep that in mind
    // when adding a field. Any new value that affects the placement must also go into Inputs, or
    // changes to it would go unnoticed.
    if (version_ != 0 && parentVersion == p.parentVersion &&
        std::memcmp(&inputs, &p.inputs, sizeof inputs) == 0)
        return p;

    p.inputs = inputs;
    p.parentVersion = parentVersion;
    const float height = static_cast<float>(inputs.reference.y);
    if (p.root) {
        p.rect = ScreenArea(GetEngine());
        p.plain = CanvasToScreen(height) * NodeMatrix(p.rect, false);
        p.turned = CanvasToScreen(height) * NodeMatrix(p.rect, true);
    } else {
        const UiMatrix screen = CanvasToScreen(height);
        p.rect = RectIn(above ? above->rect : ScreenArea(GetEngine()));
        // The rect's own scale and rotation act in canvas units, so they stand on the right and
        // apply before the parent's map to the screen.
        p.plain = (above ? above->plain : screen) * NodeMatrix(p.rect, false);
        p.turned = (above ? above->turned : screen) * NodeMatrix(p.rect, true);
    }
    // The counter is shared by all rects, so a new parent's version cannot match the one stored
    // from the old parent.
    version_ = ++nextVersion_;
    return p;
}

void RectTransform::Above(RectF& rect, UiMatrix& m, bool withRotation) const {
    // This also refreshes the parent, so its placed_ can be read directly below.
    const Placement& p = Placed();
    if (p.parent) {
        rect = p.parent->placed_.rect;
        m = withRotation ? p.parent->placed_.turned : p.parent->placed_.plain;
        return;
    }
    rect = ScreenArea(GetEngine());
    m = CanvasToScreen(static_cast<float>(GetEngine().ReferenceSize().y));
}

RectF RectTransform::Rect() const {
    return Placed().rect;
}

UiMatrix RectTransform::LocalToScreen() const {
    return Placed().turned;
}

UiMatrix RectTransform::LocalToScreenUnrotated() const {
    return Placed().plain;
}

RectF RectTransform::ScreenRect() const {
    const Placement& p = Placed();
    return MapBounds(p.plain, p.rect);
}

glm::vec2 RectTransform::ScreenPosition() const {
    const Placement& p = Placed();
    return p.turned.Apply({p.rect.x + p.rect.w * pivot.x, p.rect.y + p.rect.h * pivot.y});
}

void RectTransform::SetScreenPosition(glm::vec2 screen) {
    if (IsCanvasRoot()) return;
    RectF parentRect;
    UiMatrix parentM;
    Above(parentRect, parentM, true);
    const RectF r = RectIn(parentRect);
    const glm::vec2 current{r.x + r.w * pivot.x, r.y + r.h * pivot.y};
    // The rect's own scale and rotation leave its pivot where it is, so undoing the parent's map
    // is enough to get the new pivot in the units of anchoredPosition.
    anchoredPosition += parentM.Inverse().Apply(screen) - current;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    const Placement& p = Placed();
    // A scale of zero flattens the rect and leaves no inverse to map the point back with, so it
    // counts as a miss.
    if (std::abs(p.turned.Determinant()) < 1e-12f) return false;
    return p.rect.Contains(p.turned.Inverse().Apply(screen));
}

}  // namespace eng::ui
