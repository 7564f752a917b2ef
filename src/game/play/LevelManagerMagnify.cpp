#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/TouchCamera.h"
#include "game/play/AreaHolder.h"
#include "game/play/FreeView.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <utility>

namespace trove {

namespace {
constexpr float kMoveSeconds = 2.f;

constexpr int kZoomSteps = 24;
constexpr float kFrameSeconds = 0.6f;
// Room kept clear round a hinted object, in world units (objects are about one unit tall).
constexpr float kObjectRoom = 0.6f;

// Where the camera goes, and how close, so that `at` (with `radius` world units round it) shows in
// the middle of the part of the screen the interface leaves open. Near the area's edge the box
// stops the view short; then it comes closer, step by step, until nothing of the interface lies
// over the object, never past the closest zoom allowed (there it takes the best it found). Leaves
// the camera as it was; `clear` tells whether the object ends clear of the interface.
struct Framing {
    glm::vec2 position{0.f, 0.f};
    float size = 0.f;
    bool clear = false;
};
Framing FrameIn(eng::Engine& engine, eng::TouchCamera& camera, eng::Camera& view, glm::vec2 at, float radius,
                bool withoutStrip) {
    eng::Transform& t = camera.GetTransform();
    const glm::vec2 from = t.Position();
    const float size = view.orthographicSize;
    const glm::vec2 screen = view.ScreenSize();
    const eng::RectF free = play::FreeViewRect(engine, withoutStrip);
    const float closest = std::min(camera.minZoom, size);
    Framing best{from, size, false};
    float bestMiss = -1.f;
    for (int i = 0; i <= kZoomSteps; ++i) {
        const float s = size + (closest - size) * static_cast<float>(i) / kZoomSteps;
        view.orthographicSize = s;
        const float ppu = view.PixelsPerUnit();
        // The middle first; by a bottom corner the sides of the open part may be clear where the
        // middle is not.
        for (const float across : {0.5f, 0.25f, 0.75f}) {
            const glm::vec2 point{free.x + free.w * across, free.y + free.h * 0.5f};
            const glm::vec2 aim = point - screen * 0.5f;
            t.SetPosition(at - glm::vec2{aim.x, -aim.y} / ppu);
            camera.ClampView();
            const glm::vec2 shown = view.WorldToScreen(at);
            if (play::ClearOfInterface(engine, shown, radius * ppu, withoutStrip)) {
                const Framing found{t.Position(), s, true};
                t.SetPosition(from);
                view.orthographicSize = size;
                return found;
            }
            const float miss = glm::distance(shown, free.Center());
            if (bestMiss < 0.f || miss < bestMiss - 0.5f) {
                bestMiss = miss;
                best = {t.Position(), s, false};
            }
        }
    }
    t.SetPosition(from);
    view.orthographicSize = size;
    return best;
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
        // The object goes where nothing of the interface lies over it.
        float radius = kObjectRoom;
        if (const auto* sprite = target->GetComponent<eng::SpriteRenderer>())
            radius = std::max(radius, std::max(sprite->WorldBounds().w, sprite->WorldBounds().h) * 0.5f);
        Framing framing = FrameIn(GetEngine(), *camera, *view, at, radius, false);
        // Along the bottom edge only the icon strip is in the way: it folds away, as a player
        // would fold it to look there.
        if (!framing.clear)
            if (UIManagerTrove* ui = UIManagerTrove::instance;
                ui && ui->SVDownBtn && ui->SVDownBtn->ActiveInHierarchy()) {
                const Framing folded = FrameIn(GetEngine(), *camera, *view, at, radius, true);
                if (folded.clear) {
                    ui->DropDownTheSV();
                    framing = folded;
                }
            }
        to = framing.position;
        if (framing.size < view->orthographicSize - 1e-4f)
            eng::tween::OrthoSize(*view, framing.size, kMoveSeconds).SetEase(eng::Ease::InOutQuad);
    }
    PanCamera(to);
}

bool LevelManagerTrove::BringIntoFreeView(glm::vec2 at, float radius) {
    eng::TouchCamera* camera = TouchCam();
    eng::Camera* view = camera ? camera->GetGameObject().GetComponent<eng::Camera>() : nullptr;
    if (!camera || !view) return false;
    eng::Engine& engine = GetEngine();
    const float ppu = view->PixelsPerUnit();
    if (play::ClearOfInterface(engine, view->WorldToScreen(at), radius * ppu)) return false;
    eng::Transform& t = camera->GetTransform();
    const glm::vec2 from = t.Position();
    // The least way that puts it inside the open middle of the screen, as far as the box lets.
    auto shifted = [&](bool withoutStrip) {
        const eng::RectF room = play::Inset(play::FreeViewRect(engine, withoutStrip), radius * ppu);
        const glm::vec2 shown = view->WorldToScreen(at);
        const glm::vec2 inside =
            glm::clamp(shown, glm::vec2{room.x, room.y}, glm::vec2{room.x + room.w, room.y + room.h});
        const glm::vec2 shift = (shown - inside) / ppu;
        t.SetPosition(from + glm::vec2{shift.x, -shift.y});
        camera->ClampView();
        const bool clear =
            play::ClearOfInterface(engine, view->WorldToScreen(at), radius * ppu, withoutStrip);
        const glm::vec2 to = t.Position();
        t.SetPosition(from);
        return std::pair{to, clear};
    };
    auto [to, clear] = shifted(false);
    // By the bottom edge only the icon strip is in the way: it folds away, as a player would fold it.
    if (UIManagerTrove* ui = UIManagerTrove::instance;
        !clear && ui && ui->SVDownBtn && ui->SVDownBtn->ActiveInHierarchy())
        if (const auto [lower, clearFolded] = shifted(true); clearFolded) {
            ui->DropDownTheSV();
            to = lower;
        }
    if (glm::distance(from, to) * ppu < 1.f) return false;
    MoveCamera(to, kFrameSeconds, nullptr);
    return true;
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
