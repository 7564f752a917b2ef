/*
 * Slides a list of UI objects one after another between paired start and end positions, forward
 * when enabled or asked, backward to close; both directions share one routine that replaces the
 * tweens still running on each object.
 */
#include "game/shell/widgets/AssignMultiplePosition.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace trove {

void AssignMultiplePosition::OnEnable() {
    if (OnEnableBool) AssignPosition();
}

void AssignMultiplePosition::OnDisable() {
    for (const auto& handle : ObjToPosition)
        if (eng::ui::RectTransform* rect = handle.Resolve())
            GetEngine().Tweens().Pause(rect->GetGameObject().Id());
}

void AssignMultiplePosition::AssignPosition() {
    Slide(true);
}

void AssignMultiplePosition::CloseEverything() {
    Slide(false);
}

void AssignMultiplePosition::Slide(bool fromStart) {
    const size_t count = std::min({ObjToPosition.size(), PositionsStart.size(), PositionsEnd.size()});
    if (count < ObjToPosition.size())
        eng::LogWarn(
            "AssignMultiplePosition on '{}': {} objects but {} start and {} end positions; the rest stay",
            GetGameObject().Name(), ObjToPosition.size(), PositionsStart.size(), PositionsEnd.size());
    float delay = initialDelay;
    // The delay grows for unresolved objects too: with an initial delay of 0.2 and a factor of
    // 0.1, the third starts at 0.4 even if the second is gone.
    for (size_t i = 0; i < count; ++i, delay += DelayFactor) {
        eng::ui::RectTransform* rect = ObjToPosition[i].Resolve();
        if (!rect) continue;
        GetEngine().Tweens().Kill(rect->GetGameObject().Id());
        // Closing skips this and moves from wherever the object is, so an interrupted slide turns
        // back without a jump.
        if (fromStart) rect->anchoredPosition = PositionsStart[i];
        eng::tween::AnchoredMove(*rect, fromStart ? PositionsEnd[i] : PositionsStart[i], speed)
            .SetDelay(delay)
            .SetEase(SpeedType);
    }
}

}  // namespace trove
