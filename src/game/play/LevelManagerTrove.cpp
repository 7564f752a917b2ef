#include "game/play/LevelManagerTrove.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/tween/Ease.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/play/AreaHolder.h"
#include "game/play/Env_ObjectToFind.h"
#include "game/play/LevelQueries.h"
#include "game/play/PlayContext.h"

#include <algorithm>
#include <string>

namespace trove {

namespace {
constexpr float kSetupDelay = 1.f;
constexpr float kAreaMoveSeconds = 2.f;
constexpr float kHomeMoveSeconds = 1.f;
// The first level's tutorial opens on a close view.
constexpr float kTutorialMinZoom = 7.f, kTutorialMaxZoom = 9.f;

std::string LatestUnlockedAreaKey(int n) {
    return "Level" + std::to_string(n) + "LatestUnlockedArea";
}
std::string PickedItemsKey(int n) {
    return "Level_" + std::to_string(n + 1) + "PickedItems";
}
std::string TotalFoundKey(int n) {
    return "totalHiddenObjectsFound Level " + std::to_string(n);
}

int CreateInt(eng::SettingsStore& store, const std::string& key, int value) {
    if (!store.HasKey(key)) store.SetInt(key, value);
    return store.GetInt(key, value);
}
}  // namespace

void LevelManagerTrove::Awake() {
    if (instance && instance != this) {
        eng::LogWarn("LevelManagerTrove: a second one on '{}' goes away", GetGameObject().Name());
        GetScene().Destroy(GetGameObject());
        return;
    }
    instance = this;
    if (!Cam) Cam = MainTouchCamera(GetEngine());
}

void LevelManagerTrove::OnDestroy() {
    if (instance == this) instance = nullptr;
}

eng::TouchCamera* LevelManagerTrove::MainTouchCamera(eng::Engine& engine) {
    eng::Camera* camera = engine.World().MainCamera();
    return camera ? camera->GetGameObject().GetComponent<eng::TouchCamera>() : nullptr;
}

eng::TouchCamera* LevelManagerTrove::TouchCam() const {
    if (eng::TouchCamera* camera = Cam.Resolve()) return camera;
    return MainTouchCamera(GetEngine());
}

void LevelManagerTrove::SetZoomLimits(eng::TouchCamera& camera, float minZoom, float maxZoom) {
    camera.minZoom = minZoom;
    camera.maxZoom = maxZoom;
    if (eng::Camera* view = camera.GetGameObject().GetComponent<eng::Camera>())
        view->orthographicSize =
            std::clamp(view->orthographicSize, std::min(minZoom, maxZoom), std::max(minZoom, maxZoom));
}

void LevelManagerTrove::SetCameraZoomMixMax(float minVal, float maxValue) {
    if (eng::TouchCamera* camera = TouchCam()) SetZoomLimits(*camera, minVal, maxValue);
}

void LevelManagerTrove::SetTouchInput(bool on) {
    if (eng::TouchCamera* camera = TouchCam()) camera->SetEnabled(on);
}

void LevelManagerTrove::LevelStart(AreaHolder& holderLocal) {
    AreaHolderObj = &holderLocal;
    if (eng::TouchCamera* camera = TouchCam()) camera->panEnabled = true;
    eng::Engine& engine = GetEngine();
    eng::SettingsStore& store = engine.Settings();
    const int n = play::LevelNumber(engine);
    CreateInt(store, LatestUnlockedAreaKey(n), 0);
    CreateInt(store, PickedItemsKey(n), 0);
    if (play::CurrentMode() != GameMode::Regular) {
        // NOTE: the in-level tutorial panel is hidden here once it exists.
        totalHiddenObjectsFound = 0;
    } else {
        CreateInt(store, LaunchPrefKeys::TutorialPlayed, 0);
        totalHiddenObjectsFound = CreateInt(store, TotalFoundKey(n), 0);
        // NOTE: with "TutorialPlayed" 0 the first-level tutorial starts here (and the in-level
        // lower bar button hides); otherwise the tutorial panel hides. Both come with the
        // tutorials.
    }
    StopCoroutine(setup_);
    setup_ = StartCoroutine(SetupLevelAfter(kSetupDelay));
    // NOTE: the power-up buttons, the background music and the level-start event follow here
    // with the in-level UI, the sound manager and the ads layer.
}

eng::Routine LevelManagerTrove::SetupLevelAfter(float seconds) {
    co_await eng::Wait(seconds);
    SetupLevel();
}

void LevelManagerTrove::SetupLevel() {
    AreaHolder* holder = AreaHolderObj.Resolve();
    if (!holder || holder->AreaCount() == 0) {
        eng::LogWarn("LevelManagerTrove: SetupLevel without a level in place");
        return;
    }
    eng::Engine& engine = GetEngine();
    eng::SettingsStore& store = engine.Settings();
    const int n = play::LevelNumber(engine);
    const int last = static_cast<int>(holder->AreaCount()) - 1;
    if (play::CurrentMode() != GameMode::Regular) {
        holder->OpenArea(0);
        holder->AreaUnlockedTill = 0;
    } else {
        int saved = store.GetInt(LatestUnlockedAreaKey(n), 0);
        if (saved < 0 || saved > last) {
            eng::LogWarn("LevelManagerTrove: saved area {} of level {} is not one of its {} areas; using {}",
                         saved, n, last + 1, std::clamp(saved, 0, last));
            saved = std::clamp(saved, 0, last);
        }
        for (int i = 0; i <= saved; ++i) holder->OpenArea(static_cast<size_t>(i));
        holder->AreaUnlockedTill = saved;
    }
    const size_t area = static_cast<size_t>(holder->AreaUnlockedTill);
    // NOTE: the icon list's scroll content and the progress bar are reset here with the in-level UI.
    maxHiddenObjectToFound = holder->areaProps.AreaObjNum[area];
    gameStatus = GameStatus::PLAYING;

    activeHiddenObjectList.clear();
    for (const eng::Handle<eng::GameObject>& handle : holder->HiddenObjectList) {
        eng::GameObject* object = handle.Resolve();
        if (!object || !object->ActiveInHierarchy()) continue;
        const Env_ObjectToFind* find = object->GetComponent<Env_ObjectToFind>();
        if (find && find->IsTaken) continue;
        activeHiddenObjectList.push_back(handle);
    }

    eng::TouchCamera* camera = TouchCam();
    if (camera && area < holder->areaProps.areaColliders.size())
        if (const eng::BoxCollider2D* box = holder->areaProps.areaColliders[area].Resolve())
            camera->boundary = box->WorldBounds();
    glm::vec2 target = HomePosition();
    if (area < holder->areaProps.AreaPos.size())
        if (const eng::GameObject* pos = holder->areaProps.AreaPos[area].Resolve())
            target = pos->GetTransform().Position();
    MoveCamera(target, kAreaMoveSeconds, [handle = eng::Handle<LevelManagerTrove>(this)] {
        LevelManagerTrove* self = handle.Resolve();
        if (!self || TutorialFinished(self->GetEngine())) return;
        // NOTE: the first-zoom sound plays here with the sound manager.
        self->SetCameraZoomMixMax(kTutorialMinZoom, kTutorialMaxZoom);
    });

    if (play::CurrentMode() == GameMode::Regular) {
        const std::string key =
            (isWordLevel ? PlayerPrefKeys::WordLevelProgressTotal : PlayerPrefKeys::levelProgressTotal) +
            std::to_string(n);
        store.SetInt(key, holder->areaProps.AreaObjNum.back());
        store.Save();
    }
}

glm::vec2 LevelManagerTrove::HomePosition() const {
    const AreaHolder* holder = AreaHolderObj.Resolve();
    if (holder && !holder->areaProps.AreaPos.empty())
        if (const eng::GameObject* pos = holder->areaProps.AreaPos[0].Resolve())
            return pos->GetTransform().Position();
    const eng::TouchCamera* camera = TouchCam();
    return camera ? camera->GetTransform().Position() : glm::vec2{0.f, 0.f};
}

void LevelManagerTrove::MoveCamera(glm::vec2 to, float seconds, std::function<void()> arrived) {
    eng::TouchCamera* camera = TouchCam();
    if (!camera) {
        eng::LogWarn("LevelManagerTrove: no touch camera to move");
        return;
    }
    SetTouchInput(false);
    move_.Kill();
    move_ = eng::tween::Move(camera->GetGameObject(), to, seconds)
                .SetEase(eng::Ease::InOutQuad)
                .OnComplete([handle = eng::Handle<LevelManagerTrove>(this), arrived = std::move(arrived)] {
                    LevelManagerTrove* self = handle.Resolve();
                    if (!self) return;
                    self->SetTouchInput(true);
                    if (arrived) arrived();
                });
}

void LevelManagerTrove::PanCamera(glm::vec2 NextAreaPos) {
    MoveCamera(NextAreaPos, kAreaMoveSeconds, nullptr);
}

void LevelManagerTrove::CamMovementToInitialPos() {
    const glm::vec2 target = HomePosition();
    MoveCamera(target, kHomeMoveSeconds, [handle = eng::Handle<LevelManagerTrove>(this), target] {
        if (LevelManagerTrove* self = handle.Resolve())
            if (eng::TouchCamera* camera = self->TouchCam()) camera->GetTransform().SetPosition(target);
    });
}

void LevelManagerTrove::makeCamMoveTowardsItsFirstPosition() {
    move_.Kill();
    if (eng::TouchCamera* camera = TouchCam()) camera->GetTransform().SetPosition(HomePosition());
    SetTouchInput(true);
}

}  // namespace trove
