#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "game/play/AreaHolder.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"

#include <algorithm>

namespace trove {

namespace {
constexpr float kMoveSeconds = 2.f;

// The zoom at which the view can be centred on `at` without leaving the camera's box: the current
// one when it already can, closer in otherwise, never past the closest zoom allowed.
float ZoomToCentre(const eng::TouchCamera& camera, const eng::Camera& view, glm::vec2 at) {
    const eng::RectF& box = camera.boundary;
    const float size = view.orthographicSize;
    if (!(box.w > 0.f && box.h > 0.f) || !box.Contains(at)) return size;
    const glm::vec2 screen = view.ScreenSize();
    const float roomX = std::min(at.x - box.x, box.x + box.w - at.x);
    const float roomY = std::min(at.y - box.y, box.y + box.h - at.y);
    const float fits = std::min(roomY, roomX * screen.y / screen.x);
    return std::clamp(fits, std::min(camera.minZoom, size), size);
}
}  // namespace

void LevelManagerTrove::MagnifyHint() {
    eng::GameObject* target = ObjForHint();
    if (!target) {
        eng::LogWarn("LevelManagerTrove: nothing left to magnify and no fallback object");
        return;
    }
    const glm::vec2 at = target->GetTransform().Position();
    AreaHolder* holder = AreaHolderObj.Resolve();
    if (eng::GameObject* circle = holder ? holder->MagnifyingCircle.Resolve() : nullptr) {
        circle->SetActive(true);
        circle->GetTransform().SetPosition(at);
    } else {
        eng::LogWarn("LevelManagerTrove: the level has no magnifying circle; the camera still flies there");
    }
    MagnifObj = target;
    glm::vec2 to = at;
    eng::TouchCamera* camera = TouchCam();
    eng::Camera* view = camera ? camera->GetGameObject().GetComponent<eng::Camera>() : nullptr;
    if (camera && view) {
        // No wheel zoom until the object is found, so the view stays on it.
        camera->wheelZoom = false;
        // An object by the area's edge is brought to the middle by closing in, so the world's
        // outside never comes into view; where even that is not enough, as near as the edge lets.
        const float size = view->orthographicSize;
        const float zoom = ZoomToCentre(*camera, *view, at);
        eng::Transform& t = camera->GetTransform();
        const glm::vec2 from = t.Position();
        t.SetPosition(at);
        view->orthographicSize = zoom;
        camera->ClampView();
        to = t.Position();
        t.SetPosition(from);
        view->orthographicSize = size;
        if (zoom < size) eng::tween::OrthoSize(*view, zoom, kMoveSeconds).SetEase(eng::Ease::InOutQuad);
    }
    PanCamera(to);
}

void LevelManagerTrove::StopMagnifier() {
    if (AreaHolder* holder = AreaHolderObj.Resolve())
        if (eng::GameObject* circle = holder->MagnifyingCircle.Resolve()) circle->SetActive(false);
    MagnifObj = {};
    if (eng::TouchCamera* camera = TouchCam()) camera->wheelZoom = true;
    if (UIManagerTrove* ui = UIManagerTrove::instance)
        for (const eng::Handle<eng::GameObject>* button : {&ui->CompasBtn, &ui->MagnifyBtn})
            if (eng::GameObject* o = button->Resolve())
                if (auto* control = o->GetComponent<eng::ui::Button>()) control->interactable = true;
}

}  // namespace trove
