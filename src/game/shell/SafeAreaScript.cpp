/*
 * Compares the platform's safe area, screen size and orientation with the last ones applied, every
 * frame, and recomputes the panel's anchors only on a difference. Refresh records the size and
 * orientation and ApplySafeArea the area, so an unchanged screen costs just the comparison.
 */
#include "game/shell/SafeAreaScript.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace trove {

void SafeAreaScript::Awake() {
    Panel = GetGameObject().GetComponent<eng::ui::RectTransform>();
    if (!Panel) {
        eng::LogError("Cannot apply safe area - no RectTransform found on {}", GetGameObject().Name());
        GetScene().Destroy(GetGameObject());
        return;
    }
    Refresh();
}

void SafeAreaScript::Update() {
    Refresh();
}

void SafeAreaScript::Refresh() {
    const eng::Platform& platform = GetEngine().GetPlatform();
    const eng::RectF area = platform.SafeArea();
    const glm::ivec2 screen = platform.ScreenSize();
    const eng::Orientation orientation = platform.ScreenOrientation();
    if (area == LastSafeArea && screen == LastScreenSize && LastOrientation == orientation) return;
    // Has to be stored before the call below, which reads the screen size from this field.
    LastScreenSize = screen;
    LastOrientation = orientation;
    ApplySafeArea(area);
}

void SafeAreaScript::ApplySafeArea(eng::RectF area) {
    LastSafeArea = area;
    eng::ui::RectTransform* panel = Panel.Resolve();
    if (!panel) return;

    const float width = static_cast<float>(LastScreenSize.x);
    const float height = static_cast<float>(LastScreenSize.y);
    // The platform gives the area y down from the top; anchors count y up from the bottom.
    float x = area.x;
    // On a screen 2000 high, an area with y 100 and h 1840 gives 2000 - 1940 = 60, so the vertical
    // anchors become 0.03 and 0.95.
    float y = height - (area.y + area.h);
    float w = area.w;
    float h = area.h;
    if (!ConformX) {
        x = 0.f;
        w = width;
    }
    if (!ConformY) {
        y = 0.f;
        h = height;
    }

    // A screen size of zero would divide by zero, so the anchors then stay as they were.
    if (width > 0.f && height > 0.f) {
        const glm::vec2 anchorMin{x / width, y / height};
        const glm::vec2 anchorMax{(x + w) / width, (y + h) / height};
        // A negative anchor leaves the previous ones in place, and the next attempt comes only
        // when one of the compared values changes.
        if (anchorMin.x >= 0.f && anchorMin.y >= 0.f && anchorMax.x >= 0.f && anchorMax.y >= 0.f)
            panel->SetAnchors(anchorMin, anchorMax);
    }

    if (Logging)
        eng::LogInfo("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
                     GetGameObject().Name(), x, y, w, h, LastScreenSize.x, LastScreenSize.y);
}

}  // namespace trove
