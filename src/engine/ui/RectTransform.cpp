#include "engine/ui/RectTransform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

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
    if (IsCanvasRoot()) return;
    const RectTransform* parent = ParentRect();
    const RectF p = parent ? parent->Rect() : ScreenArea(GetEngine());
    const float span = axis == 0 ? p.w : p.h;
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
    if (IsCanvasRoot()) return nullptr;
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

bool RectTransform::IsCanvasRoot() const {
    const Canvas* c = GetGameObject().GetComponent<Canvas>();
    return c && c->IsRoot();
}

void RectTransform::Chain(RectF& rect, UiMatrix& m, bool withRotation) const {
    const float height = static_cast<float>(GetEngine().ReferenceSize().y);
    if (IsCanvasRoot()) {
        rect = ScreenArea(GetEngine());
        m = CanvasToScreen(height) * NodeMatrix(rect, withRotation);
        return;
    }
    RectF parentRect = ScreenArea(GetEngine());
    UiMatrix parentM = CanvasToScreen(height);
    if (const RectTransform* parent = ParentRect()) parent->Chain(parentRect, parentM, withRotation);
    rect = RectIn(parentRect);
    m = parentM * NodeMatrix(rect, withRotation);
}

RectF RectTransform::Rect() const {
    RectF r;
    UiMatrix m;
    Chain(r, m, false);
    return r;
}

UiMatrix RectTransform::LocalToScreen() const {
    RectF r;
    UiMatrix m;
    Chain(r, m, true);
    return m;
}

UiMatrix RectTransform::LocalToScreenUnrotated() const {
    RectF r;
    UiMatrix m;
    Chain(r, m, false);
    return m;
}

RectF RectTransform::ScreenRect() const {
    RectF r;
    UiMatrix m;
    Chain(r, m, false);
    return MapBounds(m, r);
}

glm::vec2 RectTransform::ScreenPosition() const {
    RectF r;
    UiMatrix m;
    Chain(r, m, true);
    return m.Apply({r.x + r.w * pivot.x, r.y + r.h * pivot.y});
}

void RectTransform::SetScreenPosition(glm::vec2 screen) {
    if (IsCanvasRoot()) return;
    RectF parentRect = ScreenArea(GetEngine());
    UiMatrix parentM = CanvasToScreen(static_cast<float>(GetEngine().ReferenceSize().y));
    if (const RectTransform* parent = ParentRect()) parent->Chain(parentRect, parentM, true);
    const RectF r = RectIn(parentRect);
    const glm::vec2 current{r.x + r.w * pivot.x, r.y + r.h * pivot.y};
    anchoredPosition += parentM.Inverse().Apply(screen) - current;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    RectF r;
    UiMatrix m;
    Chain(r, m, true);
    if (std::abs(m.Determinant()) < 1e-12f) return false;
    return r.Contains(m.Inverse().Apply(screen));
}

}  // namespace eng::ui
