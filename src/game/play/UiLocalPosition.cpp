/*
 * Translates between pivot-to-pivot local positions and the anchoredPosition a rect stores. Reads
 * subtract the parent's pivot point from the rect's own; writes and tweens add only the difference
 * between the wanted and the current position, so anchors need no handling here. The scroll
 * helpers build on those reads and return a position without moving the content.
 */
#include "game/play/UiLocalPosition.h"

#include "engine/Engine.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace trove::uilocal {

namespace {

glm::vec2 PivotPoint(const eng::RectF& r, glm::vec2 pivot) {
    return {r.x + r.w * pivot.x, r.y + r.h * pivot.y};
}

}  // namespace

glm::vec2 LocalPosition(const eng::ui::RectTransform& rect) {
    const glm::vec2 own = PivotPoint(rect.Rect(), rect.pivot);
    const eng::ui::RectTransform* parent = rect.ParentRect();
    if (!parent) return own;
    return own - PivotPoint(parent->Rect(), parent->pivot);
}

void SetLocalPosition(eng::ui::RectTransform& rect, glm::vec2 local) {
    rect.anchoredPosition += local - LocalPosition(rect);
}

eng::TweenRef LocalMove(eng::ui::RectTransform& rect, glm::vec2 localTo, float seconds) {
    return eng::tween::AnchoredMove(rect, rect.anchoredPosition + (localTo - LocalPosition(rect)), seconds);
}

glm::vec2 SnapPositionFor(const eng::ui::ScrollRect& scroll, const eng::ui::RectTransform& child) {
    const eng::ui::RectTransform* viewport = scroll.ViewportRect();
    const glm::vec2 v = viewport ? LocalPosition(*viewport) : glm::vec2{0.f, 0.f};
    return -(v + LocalPosition(child));
}

glm::vec2 ClampToScrollRange(const eng::ui::ScrollRect& scroll, glm::vec2 local) {
    const eng::ui::RectTransform* content = scroll.content.Resolve();
    const eng::ui::RectTransform* viewport = scroll.ViewportRect();
    if (!content || !viewport) return local;
    const glm::vec2 now = LocalPosition(*content);
    const eng::RectF c = content->Rect(), v = viewport->Rect();
    glm::vec2 out = local;
    if (scroll.horizontal) {
        // Content left edge: from the viewport's left (start shown) down to where its right edge meets
        // the viewport's right edge.
        const float left = c.x + (local.x - now.x);
        const float most = v.x;
        // Content no wider than the viewport gets equal bounds, which pins it left. With v.x 0, 60
        // wide in 100 would otherwise give a least of 40 above a most of 0, and std::clamp needs
        // low <= high.
        const float least = c.w > v.w ? v.x + v.w - c.w : v.x;
        out.x = local.x + (std::clamp(left, least, most) - left);
    }
    if (scroll.vertical) {
        // Canvas units are y up: the content's top edge runs from the viewport's top upwards.
        const float top = c.y + c.h + (local.y - now.y);
        const float least = v.y + v.h;
        // With v.y 0, v.h 100 and c.h 250 the top edge may lie from 100 to 250; at 250 the two
        // bottom edges meet.
        const float most = c.h > v.h ? v.y + c.h : v.y + v.h;
        out.y = local.y + (std::clamp(top, least, most) - top);
    }
    return out;
}

glm::vec2 AnchoredPositionAt(eng::ui::RectTransform& rect, glm::vec2 screen) {
    const glm::vec2 keep = rect.anchoredPosition;
    // The conversion works by moving the rect, so the result is read back and the old position
    // restored.
    rect.SetScreenPosition(screen);
    const glm::vec2 at = rect.anchoredPosition;
    rect.anchoredPosition = keep;
    return at;
}

void ForceLayout(eng::Engine& engine) {
    engine.Ui().Layout();
}

}  // namespace trove::uilocal
