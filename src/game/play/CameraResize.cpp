/*
 * Sets the camera's orthographic size once, at start, so that size times width / height is 3 on
 * every screen shape.
 */
#include "game/play/CameraResize.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/world/Camera.h"

namespace trove {

void CameraResize::Start() {
    eng::Camera* camera = GetGameObject().GetComponent<eng::Camera>();
    const glm::ivec2 screen = GetEngine().GetPlatform().ScreenSize();
    if (!camera || screen.x <= 0 || screen.y <= 0) {
        eng::LogWarn("CameraResize: no camera or no screen size on '{}'; the view keeps its size",
                     GetGameObject().Name());
        return;
    }
    // A 1080 x 1920 screen gives 0.6 / 0.5625 * 5, about 5.33; a 3:5 screen gives 5.
    camera->orthographicSize = 0.6f / (static_cast<float>(screen.x) / static_cast<float>(screen.y)) * 5.f;
}

}  // namespace trove
