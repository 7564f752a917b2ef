#pragma once

#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

namespace eng {
class Engine;
namespace ui {
class RectTransform;
class ScrollRect;
}  // namespace ui
}  // namespace eng

// The list code works in "local positions": where a rect's pivot sits from its parent rect's pivot,
// in canvas units (y up), scales ignored. Moving a rect's local position moves its anchored position
// by the same amount, so these are thin views over anchoredPosition.
namespace trove::uilocal {

[[nodiscard]] glm::vec2 LocalPosition(const eng::ui::RectTransform& rect);
void SetLocalPosition(eng::ui::RectTransform& rect, glm::vec2 local);
// Tweens the local position to `localTo` (the offset to the anchored position is taken now).
eng::TweenRef LocalMove(eng::ui::RectTransform& rect, glm::vec2 localTo, float seconds);

// The content position that puts `child` where the viewport's own local position points, which for
// a viewport anchored at the scroll view's left edge is the view's centre: -(viewport + child).
[[nodiscard]] glm::vec2 SnapPositionFor(const eng::ui::ScrollRect& scroll,
                                        const eng::ui::RectTransform& child);
// The nearest content position to `local` at which the content still covers the viewport (or, when
// it is the smaller, sits at its left / top), along the axes the view scrolls.
[[nodiscard]] glm::vec2 ClampToScrollRange(const eng::ui::ScrollRect& scroll, glm::vec2 local);

// The anchored position that puts `rect`'s pivot on a SCREEN point, without moving it.
[[nodiscard]] glm::vec2 AnchoredPositionAt(eng::ui::RectTransform& rect, glm::vec2 screen);

// Runs the layout groups of every canvas now, so positions read next are current.
void ForceLayout(eng::Engine& engine);

}  // namespace trove::uilocal
