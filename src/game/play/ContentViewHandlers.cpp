/*
 * Scrolls lists by moving their content's local position. The three components share one path:
 * find the scroll view's content, force a layout, ask SnapPositionFor for the target, then start a
 * tween through MoveContent on the axes they allow. Each keeps its own tween reference, so a new
 * request replaces its previous move. ScrollToTop instead jumps there at once, without a tween.
 */
#include "game/play/ContentViewHandlers.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "game/play/UiLocalPosition.h"

#include <glm/geometric.hpp>

namespace trove {

namespace {

eng::ui::ScrollRect* ScrollOn(const eng::Component& c) {
    return c.GetGameObject().GetComponent<eng::ui::ScrollRect>();
}

// Starts a linear move of the content to `to`, ending one still under way.
void MoveContent(eng::TweenRef& move, eng::ui::RectTransform& content, glm::vec2 to, float seconds) {
    // Without this, two tweens would pull the content to different places when requests come
    // quickly.
    move.Kill();
    move = uilocal::LocalMove(content, to, seconds).SetEase(eng::Ease::Linear);
}

}  // namespace

void contentViewHandler::Start() {
    if (!scrollRect) scrollRect = ScrollOn(*this);
}

void contentViewHandler::GetSnapToPositionToBringChildIntoView(eng::ui::RectTransform& child) {
    // Falls back to a lookup so that a call made before Start still finds the scroll view.
    eng::ui::ScrollRect* scroll = scrollRect ? scrollRect.Resolve() : ScrollOn(*this);
    eng::ui::RectTransform* content = scroll ? scroll->content.Resolve() : nullptr;
    TROVE_CHECK(content);
    uilocal::ForceLayout(GetEngine());
    const glm::vec2 target = uilocal::SnapPositionFor(*scroll, child);
    MoveContent(move_, *content, {target.x, uilocal::LocalPosition(*content).y}, kSeconds);
}

void contentViewHandlerScript::GetSnapToPositionToBringChildIntoView(eng::ui::RectTransform& targetObject) {
    // With no axis flagged, this returns before the content check, so such an object needs no
    // scroll view.
    if (!isScrollBarVertical && !isScrollBarHorizontal) return;
    eng::ui::ScrollRect* scroll = ScrollOn(*this);
    eng::ui::RectTransform* content = scroll ? scroll->content.Resolve() : nullptr;
    TROVE_CHECK(content);
    uilocal::ForceLayout(GetEngine());
    const glm::vec2 target = uilocal::SnapPositionFor(*scroll, targetObject);
    // Starts from the present place, so an axis that is not flagged keeps its value.
    glm::vec2 to = uilocal::LocalPosition(*content);
    if (isScrollBarVertical) to.y = target.y;
    if (isScrollBarHorizontal) to.x = target.x;
    MoveContent(move_, *content, to, kSeconds);
}

void contentViewHandlerForBottomBar::Awake() {
    instance = this;
}

void contentViewHandlerForBottomBar::OnDestroy() {
    // A newer strip may have taken the slot already; only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void contentViewHandlerForBottomBar::snapToPosition(eng::ui::RectTransform& targetObject) {
    if (!isScrollBarHorizontal) return;
    eng::ui::ScrollRect* scroll = ScrollOn(*this);
    eng::ui::RectTransform* content = scroll ? scroll->content.Resolve() : nullptr;
    TROVE_CHECK(content);
    uilocal::ForceLayout(GetEngine());
    const glm::vec2 target = uilocal::SnapPositionFor(*scroll, targetObject);
    const glm::vec2 now = uilocal::LocalPosition(*content);
    // Exactly 10 units away still counts as in place. A move already under way is left running.
    if (glm::distance(now, target) <= kDeadZone) return;
    MoveContent(move_, *content, {target.x, now.y}, kSeconds);
}

void ScrollToTop(eng::GameObject* content) {
    if (!content) return;
    eng::ui::RectTransform& rect = eng::ui::RectOf(*content);
    const glm::vec2 at = uilocal::LocalPosition(rect);
    // Where the top is depends on how the list's scroll view is laid out: its top edge meets the
    // viewport's. A list outside a scroll view has its top at local y 0.
    for (eng::GameObject* o = content->Parent(); o; o = o->Parent()) {
        eng::ui::ScrollRect* scroll = o->GetComponent<eng::ui::ScrollRect>();
        const eng::ui::RectTransform* viewport = scroll ? scroll->ViewportRect() : nullptr;
        // An enclosing scroll view that holds some other content is passed over, and the search
        // goes on upwards.
        if (!viewport || scroll->content.Resolve() != &rect) continue;
        // Leftover scroll speed would otherwise carry the list away from the top again.
        scroll->StopMovement();
        const eng::RectF c = rect.Rect(), v = viewport->Rect();
        // Shifts by the gap between the two top edges: with the viewport's at 400 and the
        // content's at 650, y drops by 250.
        uilocal::SetLocalPosition(rect, {at.x, at.y + (v.y + v.h) - (c.y + c.h)});
        return;
    }
    uilocal::SetLocalPosition(rect, {at.x, 0.f});
}

}  // namespace trove
