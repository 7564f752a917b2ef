/*
 * Runs one level at a time, from the moment its areas are in place to its saved end. LevelStart
 * resets the counters and view, and a second later SetupLevel opens the saved areas and switches
 * gameStatus to PLAYING. From then on the touch camera's tap and pick events drive play: a tap
 * stores the screen point, and a pick becomes a find that updates counters, feedback and the
 * settings store. When the finds reach the area's threshold, a Regular level opens its next area
 * or saves its end, while the challenge modes finish at once. Camera flights switch touch input
 * off, and picks are ignored until they land.
 */
#include "game/play/LevelManagerTrove.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAsset.h"
#include "game/core/LevelRecords.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/OwedCoins.h"
#include "game/play/AreaHolder.h"
#include "game/play/AreaRevealAnimation.h"
#include "game/play/AreaWiseFindAbles.h"
#include "game/play/BeingApple.h"
#include "game/play/Env_ObjectToFind.h"
#include "game/play/Events.h"
#include "game/play/FoundObjectFeedback.h"
#include "game/play/InfoImage.h"
#include "game/play/LevelCompleteManager.h"
#include "game/play/LevelQueries.h"
#include "game/play/LevelSaveHealing.h"
#include "game/play/PlayContext.h"
#include "game/play/SV_ObjectIcon.h"
#include "game/play/TimerCompass.h"
#include "game/play/TimerManager.h"
#include "game/play/TreasureBox_OnClick.h"
#include "game/play/UIManagerTrove.h"
#include "game/play/UiLocalPosition.h"
#include "game/play/relaxingLevelObjBounceScript.h"
#include "game/shell/ObjectPool.h"
#include "game/shell/SoundsManager.h"

#include <algorithm>
#include <string>

namespace trove {

namespace {
constexpr float kSetupDelay = 1.f;
constexpr float kAreaMoveSeconds = 2.f;
constexpr float kHomeMoveSeconds = 1.f;
// The first level's tutorial opens on a close view.
constexpr float kTutorialMinZoom = 7.f, kTutorialMaxZoom = 9.f;
constexpr float kBannerDelay = 5.f;
constexpr float kRelaxingAreaDelay = 2.f;
constexpr float kCompleteDelay = 1.f;
// Used twice in CheckNextArea, for closing the showcase and for delaying the result, so the result
// waits for as long as the showcase is up.
constexpr float kRelaxingCompleteDelay = 6.5f;
// The icon list's content starts off to the side and snaps in.
constexpr glm::vec2 kListStart{1150.f, 0.f}, kListEnd{1550.f, 0.f};
constexpr float kListSnapSeconds = 0.01f;
// Feedback anchors relative to the tap, SCREEN pixels (y down: the flying image starts above).
constexpr float kHitRaise = 150.f, kInfoDrop = 200.f, kCoinRaise = 5.f;

using savedkeys::LatestUnlockedArea;
using savedkeys::PickedItems;
using savedkeys::TotalFound;

// Writes the value only when the key is absent, so entering a level again keeps the progress
// already saved under it.
void CreateInt(eng::SettingsStore& store, const std::string& key, int value) {
    if (!store.HasKey(key)) store.SetInt(key, value);
}

// A counted find: the modes that keep the appreciation rule and the tenth-item event.
bool CountedMode(GameMode mode) {
    return mode == GameMode::Regular || mode == GameMode::Ch_Hard;
}

// Puts a pooled tap effect where the object stands: a UI copy on the object's screen point, a world
// copy on the object itself.
void PlaceEffect(eng::GameObject& effect, const eng::GameObject& at) {
    const glm::vec2 world = at.GetTransform().Position();
    if (auto* rect = effect.GetComponent<eng::ui::RectTransform>()) {
        // Without a main camera there is no screen point to compute. The UI copy then stays where
        // it was and does not fall through to the world position below, which would mean nothing
        // to a RectTransform.
        if (eng::Camera* camera = effect.GetEngine().World().MainCamera())
            rect->SetScreenPosition(camera->WorldToScreen(world));
        return;
    }
    effect.GetTransform().SetPosition(world);
}

void SetActive(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}
}  // namespace

// Builds the analytics name from the zero-based level number n, so names count from 1. In the
// default branch n = 4 gives LVL5_S and LVL5_C. From n = 9 on, the start event changes its prefix
// and restarts its count: n = 9 gives WORD_LVL1_S, while its completion is LVL10_C.
std::string LevelEventOf(GameMode mode, int n, LevelEvent which) {
    const std::string level = std::to_string(n + 1);
    const char* tail = which == LevelEvent::Start ? "_S" : "_C";
    switch (mode) {
        case GameMode::CH_Special:
            return "CHSP_LVL" + level + tail;
        case GameMode::Ch_Hard:
            return "CHHR_LVL" + level + tail;
        default:
            if (which == LevelEvent::Start && n + 1 >= 10) return "WORD_LVL" + std::to_string(n - 8) + "_S";
            return "LVL" + level + tail;
    }
}

// The verb follows the number: 1 gives "Only 1 is left", 3 gives "Only 3 are left". The caller in
// this class passes 1 or more.
std::string AppreciationText(int left) {
    return "Only " + std::to_string(left) + (left == 1 ? " is" : " are") +
           " left to be found to unlock next area.";
}

// The first instance wins. A later one destroys its own object and returns before it has
// subscribed to anything or touched the static pointer.
void LevelManagerTrove::Awake() {
    if (instance && instance != this) {
        eng::LogWarn("LevelManagerTrove: a second one on '{}' goes away", GetGameObject().Name());
        GetScene().Destroy(GetGameObject());
        return;
    }
    instance = this;
    // Listeners share the leadsOn flag by reference. This one clears it on a word level and
    // otherwise leaves it as it came. The lambda captures a raw this, so OnDestroy has to remove
    // it before the object is gone.
    nextBtnId_ = GameManager::nextBtnFuncEvent.Add([this](bool& leadsOn) {
        if (isWordLevel) leadsOn = false;
    });
    // The tutorial state is read once, here: finishing the tutorial later in this scene does not
    // start the banner from this method.
    if (TutorialFinished(GetEngine())) StartCoroutine(BannerAfter(kBannerDelay));
    if (!Cam) Cam = MainTouchCamera(GetEngine());
}

void LevelManagerTrove::Start() {
    BindInput();
    if (UIManagerTrove* ui = UIManagerTrove::instance)
        if (eng::ui::Button* button = ui->newAreaButton.Resolve())
            areaButtonId_ = button->onClick.Add([handle = eng::Handle<LevelManagerTrove>(this)] {
                if (LevelManagerTrove* self = handle.Resolve()) self->OpenNextArea();
            });
}

// Runs from Start and again on each LevelStart, because the touch camera may not have been there
// the first time or may have been replaced. The check on boundTo_ keeps a second call with the
// same camera from subscribing twice, which would handle each tap twice.
void LevelManagerTrove::BindInput() {
    eng::TouchCamera* camera = TouchCam();
    if (!camera || boundTo_.Resolve() == camera) return;
    boundTo_ = camera;
    const eng::Handle<LevelManagerTrove> handle(this);
    tapId_ = camera->onTap.Add([handle](glm::vec2 screen) {
        if (LevelManagerTrove* self = handle.Resolve()) self->OnInputClick(screen, false, false);
    });
    pickId_ = camera->onPick.Add([handle](eng::GameObject& hit) {
        if (LevelManagerTrove* self = handle.Resolve()) self->OnPickItemLM(hit);
    });
}

// Undoes what Awake, Start and BindInput subscribed. The static pointer is cleared only if it
// points here, so a duplicate sent away by Awake does not wipe out the instance that stays.
void LevelManagerTrove::OnDestroy() {
    if (eng::TouchCamera* camera = boundTo_.Resolve()) {
        camera->onTap.Remove(tapId_);
        camera->onPick.Remove(pickId_);
    }
    if (UIManagerTrove* ui = UIManagerTrove::instance)
        if (eng::ui::Button* button = ui->newAreaButton.Resolve()) button->onClick.Remove(areaButtonId_);
    GameManager::nextBtnFuncEvent.Remove(nextBtnId_);
    if (instance == this) instance = nullptr;
}

eng::Routine LevelManagerTrove::BannerAfter(float seconds) {
    co_await eng::Wait(seconds);
    showBannerDelayed();
}

// The banner hook is an optional callback; while none is set, nothing is shown.
void LevelManagerTrove::showBannerDelayed() {
    if (adsLayer.showBanner) adsLayer.showBanner();
}

eng::TouchCamera* LevelManagerTrove::MainTouchCamera(eng::Engine& engine) {
    eng::Camera* camera = engine.World().MainCamera();
    return camera ? camera->GetGameObject().GetComponent<eng::TouchCamera>() : nullptr;
}

// Prefers the assigned camera and looks up the main one when that handle no longer resolves. The
// fallback is not stored, so it is looked up again on each call, and the result can be null.
eng::TouchCamera* LevelManagerTrove::TouchCam() const {
    if (eng::TouchCamera* camera = Cam.Resolve()) return camera;
    return MainTouchCamera(GetEngine());
}

void LevelManagerTrove::SetZoomLimits(eng::TouchCamera& camera, float minZoom, float maxZoom) {
    camera.minZoom = minZoom;
    camera.maxZoom = maxZoom;
    // Changing the limits alone would leave the current view outside them until the next zoom, so
    // the view is clamped at once: a size of 12 under limits 7 and 9 becomes 9. Ordering the
    // bounds first matters because std::clamp is undefined when the low bound exceeds the high
    // one.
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

// Puts a freshly placed level into its starting state. The current mode and level number must
// already be set, since every key below is built from them. Play is not open yet when this
// returns: SetupLevel does that after kSetupDelay.
void LevelManagerTrove::LevelStart(AreaHolder& holderLocal) {
    // An area opening or a result still pending belongs to the level before (a player who went
    // home during a level's showcase and opened another would get the old level's result on it).
    StopCoroutine(areaOpening_);
    if (GameManager* gm = GameManager::instance)
        if (LevelCompleteManager* complete = gm->levelCompleteManager.Resolve()) complete->CancelPending();
    AreaHolderObj = &holderLocal;
    if (eng::TouchCamera* camera = TouchCam()) {
        camera->panEnabled = true;
        camera->wheelZoom = true;
    }
    eng::Engine& engine = GetEngine();
    eng::SettingsStore& store = engine.Settings();
    const int n = play::LevelNumber(engine);
    CreateInt(store, LatestUnlockedArea(n), 0);
    CreateInt(store, PickedItems(n), 0);
    BindInput();
    // Picks are accepted only in PLAYING, so NEXT keeps taps during the setup delay from counting.
    gameStatus = GameStatus::NEXT;
    // Re-arms SaveLevelEnd, which writes a level's end once for each start.
    endSaved_ = false;
    FirstItemPicked = false;
    MagnifObj = {};
    const GameMode mode = play::CurrentMode();
    PrefListForCollected = CollectedKeysOf(holderLocal, mode, n);
    // A hard level starts with every object in place, so it starts with its counters at 0 too.
    if (mode == GameMode::Ch_Hard)
        for (const std::string& key : PrefListForCollected) store.DeleteKey(key);
    UIManagerTrove* ui = UIManagerTrove::instance;
    // The challenge modes resume nothing: their total starts at 0 and they play in the first area.
    // Only Regular reads a saved total back.
    if (mode != GameMode::Regular) {
        if (ui) SetActive(ui->TutorialPanel, false);
        totalHiddenObjectsFound = 0;
    } else {
        CreateInt(store, LaunchPrefKeys::TutorialPlayed, 0);
        // Runs before the total is created and read, so whatever it changes in the saved total is
        // what the level resumes with.
        HealLevelCounts(engine, holderLocal, n, isWordLevel);
        CreateInt(store, TotalFound(n), 0);
        totalHiddenObjectsFound = ReadSaved(store, TotalFound(n), savedrange::Count);
        if (ReadSavedFlag(store, LaunchPrefKeys::TutorialPlayed)) {
            if (ui) SetActive(ui->TutorialPanel, false);
        } else {
            if (ui) SetActive(ui->LowerBarButton, false);
            StartTutorial();
        }
    }
    // The view opens on the first area with the covers of the areas already open parting, so the
    // second before play is armed shows the scene and never a frame of fog.
    if (eng::TouchCamera* camera = TouchCam()) {
        // A flight left over from the level before would go on pulling the camera away from the
        // position set here, so it is killed first.
        move_.Kill();
        camera->StopMovement();
        camera->GetTransform().SetPosition(HomePosition());
    }
    // (Only a look: SetupLevel reads, and if need be mends, the saved area.)
    const int areas = static_cast<int>(holderLocal.AreaCount());
    // The index is brought into range before use: with 3 areas a saved 5 counts as 2. Challenge
    // modes use 0, whatever is saved for the same level number.
    const int opened = mode != GameMode::Regular || areas == 0
                           ? 0
                           : std::clamp(store.GetInt(LatestUnlockedArea(n), 0), 0, areas - 1);
    for (int i = 0; i <= opened; ++i) holderLocal.RevealArea(static_cast<size_t>(i));
    // Two starts within the delay must not both reach SetupLevel, so the earlier wait is dropped.
    StopCoroutine(setup_);
    setup_ = StartCoroutine(SetupLevelAfter(kSetupDelay));
    if (ui) ui->ShowPowerUpButtons(ReadSavedFlag(store, PlayerPrefKeys::CompassTutorail));
    cues::LevelMusic(engine);
    SetStartFBEvent();
}

eng::Routine LevelManagerTrove::SetupLevelAfter(float seconds) {
    co_await eng::Wait(seconds);
    SetupLevel();
}

// Opens the areas the player has reached, arms play and flies the camera to the latest of them.
// Order matters: the areas open first, because the area index, the threshold and the list of
// active objects all depend on them.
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
        const int saved =
            ReadSaved(store, LatestUnlockedArea(n), savedrange::IndexInto(last + 1, "area index"));
        // The bound is inclusive because the saved value is the index of the last open area, not a
        // count: a saved 1 opens areas 0 and 1.
        for (int i = 0; i <= saved; ++i) holder->OpenArea(static_cast<size_t>(i));
        holder->AreaUnlockedTill = saved;
    }
    const size_t area = static_cast<size_t>(holder->AreaUnlockedTill);
    if (UIManagerTrove* ui = UIManagerTrove::instance)
        if (eng::GameObject* content = ui->hiddenObjectIconHolder.Resolve())
            if (auto* rect = content->GetComponent<eng::ui::RectTransform>()) {
                uilocal::SetLocalPosition(*rect, kListStart);
                uilocal::LocalMove(*rect, kListEnd, kListSnapSeconds).SetEase(eng::Ease::OutBack);
            }
    // AreaObjNum holds running totals, since the found count is not reset between areas. With 5
    // and 12, the first area ends at the 5th find and the second at the 12th, after 7 more. There
    // must be an entry for each area, as the index is not checked.
    maxHiddenObjectToFound = holder->areaProps.AreaObjNum[area];
    ShowProgress();
    gameStatus = GameStatus::PLAYING;
    RebuildActiveList();
    // Frames that do not draw (headless) lay nothing out, so the first find's scroll to its icon would
    // lay out the whole interface since the load; done here, that scroll costs about what later ones do.
    uilocal::ForceLayout(engine);

    eng::TouchCamera* camera = TouchCam();
    // A missing collider leaves the old pan boundary in place instead of failing the setup.
    if (camera && area < holder->areaProps.areaColliders.size())
        if (const eng::BoxCollider2D* box = holder->areaProps.areaColliders[area].Resolve())
            camera->boundary = box->WorldBounds();
    glm::vec2 target = HomePosition();
    if (area < holder->areaProps.AreaPos.size())
        if (const eng::GameObject* pos = holder->areaProps.AreaPos[area].Resolve())
            target = pos->GetTransform().Position();
    // The callback matters only while the tutorial is unfinished: it narrows the zoom after the
    // flight has landed. It goes through a handle because this manager may be destroyed in the two
    // seconds of flight.
    MoveCamera(target, kAreaMoveSeconds, [handle = eng::Handle<LevelManagerTrove>(this)] {
        LevelManagerTrove* self = handle.Resolve();
        if (!self || TutorialFinished(self->GetEngine())) return;
        if (SoundsManager* sound = SoundsManager::instance) sound->PlayfirstZoomSound(sound->AS.Resolve());
        self->SetCameraZoomMixMax(kTutorialMinZoom, kTutorialMaxZoom);
    });

    if (play::CurrentMode() == GameMode::Regular) {
        // The last running total is also the number of objects in the whole level, so it serves as
        // the total for the saved progress.
        store.SetInt(savedkeys::ProgressTotal(isWordLevel, n), holder->areaProps.AreaObjNum.back());
        store.Save();
        // Left between the last find of an area and its opening: the area opens now.
        if (totalHiddenObjectsFound >= maxHiddenObjectToFound) ThresholdReached();
    }
}

// Called when the found count reaches the area's threshold, either by a find or by SetupLevel
// resuming a level that stopped right there. Ordinary levels go on at once; relaxing ones wait
// kRelaxingAreaDelay first.
void LevelManagerTrove::ThresholdReached() {
    if (!checkForRelaxingLevel()) {
        CheckNextArea();
        return;
    }
    // The showcase waits; the saved end and its chest do not, so a kill or a trip home in the
    // meantime cannot leave the level found out but never ended.
    if (AreaHolder* holder = AreaHolderObj.Resolve(); holder && IsLastArea(*holder)) {
        // CheckNextArea calls this again after the wait, but endSaved_ is set by then, so the end
        // is not written a second time.
        SaveLevelEnd(*holder);
        if (GameManager* gm = GameManager::instance)
            if (LevelCompleteManager* complete = gm->levelCompleteManager.Resolve()) complete->EarnChest();
    }
    StopCoroutine(areaOpening_);
    areaOpening_ = StartCoroutine(OpenAreaAfter(kRelaxingAreaDelay, AreaHolderObj));
}

eng::Routine LevelManagerTrove::OpenAreaAfter(float seconds, eng::Handle<AreaHolder> level) {
    co_await eng::Wait(seconds);
    // The level may have been left in the meantime.
    AreaHolder* holder = level.Resolve();
    if (!holder || holder != AreaHolderObj.Resolve() || holder->GetGameObject().IsDestroying()) co_return;
    CheckNextArea();
}

// Lists the per-name counter keys of a level, each once and in order of first appearance. Objects
// that share a name share a counter, so three objects with one name give one key. Missing areas
// and dead handles are skipped.
std::vector<std::string> LevelManagerTrove::CollectedKeysOf(const AreaHolder& holder, GameMode mode, int n) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < holder.AreaCount(); ++i) {
        const AreaWiseFindAbles* area = holder.Area(i);
        if (!area) continue;
        for (const eng::Handle<eng::GameObject>& handle : area->AreaFindableObjects)
            if (const eng::GameObject* object = handle.Resolve()) {
                std::string key = CollectedKey(mode, n, object->Name());
                if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
            }
    }
    return keys;
}

// The first area's camera spot. Without one it returns where the camera already is, so a move to
// the result stays put instead of jumping to the origin; the origin is left for when there is no
// camera either.
glm::vec2 LevelManagerTrove::HomePosition() const {
    const AreaHolder* holder = AreaHolderObj.Resolve();
    if (holder && !holder->areaProps.AreaPos.empty())
        if (const eng::GameObject* pos = holder->areaProps.AreaPos[0].Resolve())
            return pos->GetTransform().Position();
    const eng::TouchCamera* camera = TouchCam();
    return camera ? camera->GetTransform().Position() : glm::vec2{0.f, 0.f};
}

// The one place that flies the camera. Input is off from the call until the flight completes, and
// a new flight replaces the one under way. With no touch camera nothing moves and arrived is not
// called, so callers must not put anything essential in it.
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
                    // Input returns before the callback runs, so a callback that wants it off can
                    // still switch it off.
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
        // Sets the exact target once more on landing, so the view ends precisely on the home
        // position.
        if (LevelManagerTrove* self = handle.Resolve())
            if (eng::TouchCamera* camera = self->TouchCam()) camera->GetTransform().SetPosition(target);
    });
}

// The immediate counterpart of CamMovementToInitialPos. Input is switched on here because the
// killed flight would have done that on landing.
void LevelManagerTrove::makeCamMoveTowardsItsFirstPosition() {
    move_.Kill();
    if (eng::TouchCamera* camera = TouchCam()) camera->GetTransform().SetPosition(HomePosition());
    SetTouchInput(true);
}

// Collects the objects a hint may point at: alive, active in the hierarchy and not yet taken. Call
// it after an area opens, since the result is a snapshot.
void LevelManagerTrove::RebuildActiveList() {
    activeHiddenObjectList.clear();
    const AreaHolder* holder = AreaHolderObj.Resolve();
    if (!holder) return;
    for (const eng::Handle<eng::GameObject>& handle : holder->HiddenObjectList) {
        eng::GameObject* object = handle.Resolve();
        if (!object || !object->ActiveInHierarchy()) continue;
        const Env_ObjectToFind* find = object->GetComponent<Env_ObjectToFind>();
        if (find && find->IsTaken) continue;
        activeHiddenObjectList.push_back(handle);
    }
}

void LevelManagerTrove::ShowProgress() {
    if (UIManagerTrove* ui = UIManagerTrove::instance)
        ui->UpdateProgress(totalHiddenObjectsFound, maxHiddenObjectToFound);
}

// With no level in place this answers false, so callers take the ordinary path.
bool LevelManagerTrove::checkForRelaxingLevel() const {
    const AreaHolder* holder = AreaHolderObj.Resolve();
    return holder && holder->isRelaxingLevel;
}

// Stores the tap point three times because a find later shifts each copy by its own offset.
// OnPickItemLM reads these fields, so the tap has to be reported before the pick that belongs to
// it. A tap on a collider gets no cross here; the pick decides that.
void LevelManagerTrove::OnInputClick(glm::vec2 clickScreenPosition, bool /*isDoubleClick*/,
                                     bool /*isLongTap*/) {
    HitPos = clickScreenPosition;
    InfoPanelPos = clickScreenPosition;
    coinAnimationPos = clickScreenPosition;
    // The scene's art has no collider of its own: a tap on it picks nothing and is a miss too.
    if (gameStatus == GameStatus::PLAYING && !GetEngine().World().Raycast(clickScreenPosition))
        showCross(clickScreenPosition);
}

void LevelManagerTrove::showCross(glm::vec2 poss) {
    if (UIManagerTrove* ui = UIManagerTrove::instance) ui->ShowCross(poss);
}

void LevelManagerTrove::VibrateIt() {
    cues::LightImpact(GetEngine());
}

// Turns a pick into a find. Wrong state, a moving camera or another tag end it early. After that
// it hides the object, gives feedback through CheckSelectedHiddenObject, raises the total and
// checks the threshold. The feedback step must come before the total is raised, because it adds
// this find itself where it needs it.
void LevelManagerTrove::OnPickItemLM(eng::GameObject& hit) {
    if (gameStatus != GameStatus::PLAYING) return;
    // A tap that lands while the camera flies or glides is not a find.
    if (const eng::TouchCamera* camera = TouchCam();
        camera && (!camera->Enabled() || camera->IsMoving() || move_.IsActive()))
        return;
    eng::Engine& engine = GetEngine();
    hitobj = &hit;
    if (!hit.CompareTag(kHiddenObjectTag)) {
        // A treasure box or an apple answers the tap itself; a cross on it would say it did not.
        if (!hit.GetComponent<TreasureBox_OnClick>() && !hit.GetComponent<BeingApple>()) showCross(HitPos);
        return;
    }
    // The tag is what makes an object count, so removing it first means the same object cannot be
    // counted twice.
    hit.SetTag("Untagged");
    // Everything a find writes (and the area or level it may open or end) is saved as one.
    const eng::CommitUnit find(engine.Settings());
    // Its coin is paid when the flying icon lands; owed until then, so a kill cannot take it.
    OweCoin(engine.Settings());

    const GameMode mode = play::CurrentMode();
    ObjectPool* pool = ObjectPool::Instance;
    auto effect = [&](eng::GameObject* copy) {
        if (!copy) return;
        PlaceEffect(*copy, hit);
        clickprt = copy;
    };
    const AreaHolder* holder = AreaHolderObj.Resolve();
    if (pool) {
        // CH_Special plays a single effect, chosen by whether the level is popable. The other
        // modes play the sword hit, with the poof added before it until the tutorial has been
        // played. clickprt ends up holding the last effect placed.
        if (mode == GameMode::CH_Special) {
            effect(holder && holder->areaProps.isPopable ? pool->GetPoofObject() : pool->GetSwordHitObject());
        } else {
            if (!play::TutorialPlayed(engine)) effect(pool->GetPoofObject());
            effect(pool->GetSwordHitObject());
        }
    }
    hit.SetActive(false);
    if (auto* find = hit.GetComponent<Env_ObjectToFind>()) find->IsTaken = true;
    // Drops the found object so no hint can lead to it, and clears dead handles in the same pass.
    std::erase_if(activeHiddenObjectList, [&hit](const eng::Handle<eng::GameObject>& h) {
        return h.Resolve() == &hit || !h.Resolve();
    });

    if (MagnifObj.Resolve() == &hit) StopMagnifier();

    CheckSelectedHiddenObject(hit, HitPos);

    // Raised even when the object had no icon and CheckSelectedHiddenObject returned early;
    // otherwise such an object would keep the area from ever reaching its threshold.
    totalHiddenObjectsFound += 1;
    eng::SettingsStore& store = engine.Settings();
    const int n = play::LevelNumber(engine);
    if (mode == GameMode::Regular) {
        store.SetInt(TotalFound(n), totalHiddenObjectsFound);
        SetPowerupTutorialOnItemCollection();
    }
    ShowProgress();
    if (checkForRelaxingLevel())
        cues::RelaxingObjectFound(engine);
    else
        cues::ObjectFound(engine);

    // At or above, not equal, so a resumed total that already exceeds the threshold still moves
    // the level on.
    if (totalHiddenObjectsFound >= maxHiddenObjectToFound) {
        if (mode != GameMode::Regular) {
            // Closes play before the result is scheduled, so taps during its one-second delay find
            // nothing more.
            gameStatus = GameStatus::NEXT;
            if (GameManager* gm = GameManager::instance)
                if (LevelCompleteManager* complete = gm->levelCompleteManager.Resolve())
                    complete->LevelComplete(1.f);
            SetCompEvent();
            if (DailyRewardManager* missions = DailyRewardManager::Live()) {
                if (mode == GameMode::Ch_Hard) missions->Hard_Chalange();
                if (mode == GameMode::CH_Special) missions->Special_Chalange();
            }
            if (TimerCompass* compass = TimerCompass::instance) compass->StopCompass();
            // The clock of a level just won stops, so no time-out offer can follow the win.
            if (TimerManager* timer = TimerManager::instance) timer->StopTimer();
        } else {
            ThresholdReached();
        }
    }
    if (DailyRewardManager* missions = DailyRewardManager::Live()) missions->Collect_Item();
    store.Save();
}

// Gives a find its feedback and saves what belongs to the single object. It runs while
// totalHiddenObjectsFound is still one short. An object without an icon returns before the taken
// flag and the per-name counter are written.
void LevelManagerTrove::CheckSelectedHiddenObject(eng::GameObject& objtrans, glm::vec2 /*pos*/) {
    UIManagerTrove* ui = UIManagerTrove::instance;
    const int p = ui ? ui->IconIndexOf(objtrans.Name()) : -1;
    SV_ObjectIcon* icon = ui ? ui->IconAt(p) : nullptr;
    if (!icon) {
        eng::LogInfo("LevelManagerTrove: '{}' has no icon in the list; counted without feedback",
                     objtrans.Name());
        return;
    }
    eng::Engine& engine = GetEngine();
    eng::SettingsStore& store = engine.Settings();
    const int n = play::LevelNumber(engine);
    const GameMode mode = play::CurrentMode();
    if (mode == GameMode::Regular) {
        store.SetInt(Env_ObjectToFind::TakenKeyOf(objtrans), 1);
        if (!play::TutorialPlayed(engine)) FirstItemPicked = true;
        AddSaved(store, PickedItems(n), savedrange::Count, 1);
    }
    if (CountedMode(mode)) checkAppericite();
    VibrateIt();

    // The offsets change the fields in place and rely on the next tap to overwrite them. A tap at
    // y 900 gives 750 for the flying image, 1100 for the info panel and 895 for the coin.
    HitPos.y -= kHitRaise;
    InfoPanelPos.y += kInfoDrop;
    coinAnimationPos.y -= kCoinRaise;

    icon->updateCollectedText();
    const bool relaxing = checkForRelaxingLevel();
    const AreaHolder* holder = AreaHolderObj.Resolve();
    FoundObjectFeedback feedback{.HitPos = HitPos,
                                 .InfoPanelPos = InfoPanelPos,
                                 .coinAnimationPos = coinAnimationPos,
                                 .animPoolNum = animPoolNum,
                                 .coinsPoolNum = coinsPoolNum,
                                 .relaxingLevel = relaxing,
                                 .isPopable = holder && holder->areaProps.isPopable};
    if (const auto* find = objtrans.GetComponent<Env_ObjectToFind>())
        if (const eng::SpriteRenderer* sprite = find->ObjectsProperties.spriteRenderer.Resolve())
            feedback.itemSprite = sprite->sprite;
    StartCoroutine(GetSnapToPositionToBringChildIntoView(icon, p, feedback));
    // Advanced after the current numbers went into the feedback, so this find uses the present
    // slots and the next find the following ones.
    animPoolNum = NextPoolIndex(animPoolNum, ui->AnimatedImage.size());
    coinsPoolNum = NextPoolIndex(coinsPoolNum, ui->coinCollectionAnimation.size());

    // The index is checked on both sides before use; out of range simply means no info panel for
    // this find.
    InfoImage* info = ui->infoImageCount >= 0 && static_cast<size_t>(ui->infoImageCount) < ui->infoImg.size()
                          ? ui->infoImg[static_cast<size_t>(ui->infoImageCount)].Resolve()
                          : nullptr;
    eng::Sprite iconSprite;
    if (const eng::ui::Image* picture = icon->childImg.Resolve()) iconSprite = picture->sprite;
    // CH_Special keeps no per-name counter, so it leaves before one is written. Its info panel
    // gets an empty count, and popable levels get no panel.
    if (mode == GameMode::CH_Special) {
        if (!feedback.isPopable && info) info->SetInfovalues({}, iconSprite, false, icon->IconName());
        return;
    }
    const std::string key = CollectedKey(mode, n, icon->IconName());
    // The counter is raised first, so the panel includes this find: the second of three shows 2/3.
    const int collected = AddSaved(store, key, savedrange::Count, 1);
    if (info)
        info->SetInfovalues(std::to_string(collected) + "/" + std::to_string(icon->TotalObjects), iconSprite,
                            !relaxing, icon->IconName());
    if (mode == GameMode::Regular) {
        // The caller has not raised the total yet, hence the 1 added here. The 8th find is saved
        // as 8 while the field still reads 7.
        store.SetInt(savedkeys::Progress(isWordLevel, n), totalHiddenObjectsFound + 1);
        store.Save();
    }
}

// Opens the next area, or ends the level if this was the last. An ordinary level shows the
// new-area panel and waits for its button to call OpenNextArea; a relaxing one has no panel and
// calls it directly at the end.
void LevelManagerTrove::CheckNextArea() {
    AreaHolder* holder = AreaHolderObj.Resolve();
    if (!holder || holder->AreaCount() == 0) return;
    eng::Engine& engine = GetEngine();
    eng::SettingsStore& store = engine.Settings();
    const eng::CommitUnit opening(store);
    const int n = play::LevelNumber(engine);
    const bool relaxing = checkForRelaxingLevel();
    UIManagerTrove* ui = UIManagerTrove::instance;
    if (!IsLastArea(*holder)) {
        if (!relaxing && ui) SetActive(ui->NewAreaPanle, true);
        // Stays off until the flight started by OpenNextArea lands and switches it on again, so
        // the world cannot be tapped behind the panel.
        SetTouchInput(false);
        // The unlocked index is saved and then read back through the range check, so the field and
        // the store agree. IsLastArea was false, so the next index exists: with 3 areas, 0 becomes
        // 1.
        store.SetInt(LatestUnlockedArea(n), holder->AreaUnlockedTill + 1);
        holder->AreaUnlockedTill =
            ReadSaved(store, LatestUnlockedArea(n),
                      savedrange::IndexInto(static_cast<int>(holder->AreaCount()), "area index")
                          .Missing(holder->AreaUnlockedTill + 1));
        if (AreaWiseFindAbles* area = holder->Area(static_cast<size_t>(holder->AreaUnlockedTill)))
            area->SetFindables();
        RebuildActiveList();
        if (!relaxing) cues::AreaUnlocked(engine);
        store.Save();
    } else {
        SaveLevelEnd(*holder);
        float delay = kCompleteDelay;
        if (relaxing) {
            cues::RelaxingLevelComplete(engine);
            if (auto* showcase =
                    holder->GetGameObject().GetComponentInChildren<relaxingLevelObjBounceScript>(true)) {
                showcase->GetGameObject().SetActive(true);
                showcase->closeMe(kRelaxingCompleteDelay);
            }
            delay = kRelaxingCompleteDelay;
        }
        if (GameManager* gm = GameManager::instance)
            if (LevelCompleteManager* complete = gm->levelCompleteManager.Resolve())
                complete->LevelComplete(delay);
    }
    // This also runs after the last area, where OpenNextArea flies to that same area again.
    if (relaxing) OpenNextArea();
}

bool LevelManagerTrove::IsLastArea(const AreaHolder& holder) const {
    // The count becomes a signed number before 1 is taken off, so an empty level gives -1 instead
    // of wrapping to a huge value. With 3 areas, index 2 is the last.
    return holder.AreaUnlockedTill >= static_cast<int>(holder.AreaCount()) - 1;
}

// Saves a Regular level as completed and clears its progress, so the next visit starts from the
// first area. The writes form one commit unit. Play is closed on each call, but the saving happens
// once per LevelStart.
void LevelManagerTrove::SaveLevelEnd(AreaHolder& holder) {
    gameStatus = GameStatus::NEXT;
    if (endSaved_) return;
    endSaved_ = true;
    eng::Engine& engine = GetEngine();
    eng::SettingsStore& store = engine.Settings();
    const eng::CommitUnit end(store);
    const int n = play::LevelNumber(engine);
    for (size_t i = 0; i < holder.AreaCount(); ++i)
        if (AreaWiseFindAbles* area = holder.Area(i)) area->DeletePrefOnComplete();
    // Every counter of the level, whichever run of the game wrote it.
    for (const std::string& key : CollectedKeysOf(holder, GameMode::Regular, n)) store.DeleteKey(key);
    PrefListForCollected.clear();
    store.DeleteKey(LatestUnlockedArea(n));
    // Only the saved total goes back to 0. The field keeps its value, so the progress on screen
    // stays full while the result is pending.
    store.SetInt(TotalFound(n), 0);
    SetCompEvent();
    store.SetInt(savedkeys::Completed(n), 1);
    store.Save();
}

// Hides the panel and flies to the area CheckNextArea has just unlocked. It relies on
// AreaUnlockedTill being raised already and clamps it to a valid index.
void LevelManagerTrove::OpenNextArea() {
    AreaHolder* holder = AreaHolderObj.Resolve();
    if (UIManagerTrove* ui = UIManagerTrove::instance) SetActive(ui->NewAreaPanle, false);
    if (!holder || holder->AreaCount() == 0) return;
    const size_t area = static_cast<size_t>(
        std::clamp(holder->AreaUnlockedTill, 0, static_cast<int>(holder->AreaCount()) - 1));
    eng::TouchCamera* camera = TouchCam();
    if (camera && area < holder->areaProps.areaColliders.size())
        if (const eng::BoxCollider2D* box = holder->areaProps.areaColliders[area].Resolve())
            camera->boundary = box->WorldBounds();
    // Starting from the camera's own position means an area without a spot still gets a flight,
    // and with it the return of input and the reveal on landing.
    glm::vec2 target = camera ? camera->GetTransform().Position() : glm::vec2{0.f, 0.f};
    if (area < holder->areaProps.AreaPos.size())
        if (const eng::GameObject* pos = holder->areaProps.AreaPos[area].Resolve())
            target = pos->GetTransform().Position();
    // The reveal starts on landing, when the area is in view. The level may be gone by then, so
    // the area is reached through the holder's handle.
    MoveCamera(target, kAreaMoveSeconds, [handle = eng::Handle<AreaHolder>(holder), area] {
        if (AreaHolder* h = handle.Resolve())
            if (AreaWiseFindAbles* a = h->Area(area))
                if (auto* reveal = a->GetGameObject().GetComponent<AreaRevealAnimation>())
                    reveal->SetEnabled(true);
    });
    // Raises the threshold to the new area's running total: with totals 5 and 12, the display goes
    // from 5 of 5 to 5 of 12.
    maxHiddenObjectToFound = holder->areaProps.AreaObjNum[area];
    ShowProgress();
}

// Picks a random remaining object. Dead handles go first, so the index drawn lands on a live one.
// With none left it falls back to awain, and returns null if that is gone too.
eng::GameObject* LevelManagerTrove::ObjForHint() {
    std::erase_if(activeHiddenObjectList, [](const eng::Handle<eng::GameObject>& h) { return !h.Resolve(); });
    if (!activeHiddenObjectList.empty()) {
        const int i = GetEngine().GetRandom().Range(0, static_cast<int>(activeHiddenObjectList.size()));
        return activeHiddenObjectList[static_cast<size_t>(i)].Resolve();
    }
    Env_ObjectToFind* fallback = awain.Resolve();
    return fallback ? &fallback->GetGameObject() : nullptr;
}

bool LevelManagerTrove::isDealayCompleteForAds() {
    return FirebaseManager::isDealayCompleteForAds(GetEngine().GetPlatform().NowUtc());
}

void LevelManagerTrove::setTime1ForAds() {
    FirebaseManager::setTime1ForAds(GetEngine().GetPlatform().NowUtc());
}

// Counts a find for the ads rules and shows the appreciation panel if every condition below holds.
// The counters are raised before the first return, so a find counts even when no panel follows.
void LevelManagerTrove::checkAppericite() {
    eng::Engine& engine = GetEngine();
    eng::SettingsStore& store = engine.Settings();
    objectCounterForAds += 1;
    const int total = AddSaved(store, PlayerPrefKeys::ItemCoutForFirstAd, savedrange::Count, 1);
    const int firstAd = static_cast<int>(FirebaseManager::getFirstAdItemCountValue());
    // Equality starts the clock on the one find that reaches the configured number; later finds do
    // not restart it.
    if (total == firstAd) setTime1ForAds();
    check10thItem();
    // The extra 1 is the current find, which is not in the total yet: with a threshold of 12 and 8
    // counted, 3 are left. The last find of an area gives 0 and shows no panel.
    const int left = maxHiddenObjectToFound - totalHiddenObjectsFound - 1;
    if (left < 1) return;
    if (!isDealayCompleteForAds()) return;
    if (objectCounterForAds < static_cast<int>(FirebaseManager::getItemCountValue())) return;
    if (total <= firstAd) return;
    if (GameManager* gm = GameManager::instance; gm && gm->isChestTutorialPlaying) return;
    if (engine.GetPlatform().InternetReachability() == eng::Reachability::NotReachable) return;
    UIManagerTrove* ui = UIManagerTrove::instance;
    if (!ui) return;
    if (eng::ui::Text* text = ui->ApperText.Resolve()) text->SetText(AppreciationText(left));
    // Reset only once the earlier conditions have passed, so a find held back by them, such as one
    // made offline, keeps the count for the next. It is reset even if removeAds then keeps the
    // panel hidden.
    objectCounterForAds = 0;
    if (!ReadSavedFlag(store, PlayerPrefKeys::removeAds)) SetActive(ui->Appericiatepanel, true);
}

// Counts finds under a key of the level's own and logs every tenth. On level n = 2, the 20th find
// gives LVL3_20: 20 / 10 is 2, followed by a literal 0.
void LevelManagerTrove::check10thItem() {
    eng::Engine& engine = GetEngine();
    eng::SettingsStore& store = engine.Settings();
    const int n = play::LevelNumber(engine);
    const std::string key = savedkeys::CollectedObjectsCountEvent(n);
    count = AddSaved(store, key, savedrange::Count, 1);
    if (count % 10 == 0)
        FirebaseManager::logEvent("LVL" + std::to_string(n + 1) + "_" + std::to_string(count / 10) + "0");
    store.Save();
}

void LevelManagerTrove::SetStartFBEvent() {
    FirebaseManager::logEvent(
        LevelEventOf(play::CurrentMode(), play::LevelNumber(GetEngine()), LevelEvent::Start));
}

// Logs the completion in any mode. The challenge modes also store how far the player has got and
// then announce it, in that order, so listeners that read the store see the new value.
void LevelManagerTrove::SetCompEvent() {
    eng::Engine& engine = GetEngine();
    const GameMode mode = play::CurrentMode();
    const int n = play::LevelNumber(engine);
    FirebaseManager::logEvent(LevelEventOf(mode, n, LevelEvent::Complete));
    eng::SettingsStore& store = engine.Settings();
    // A replay of an earlier challenge level never locks the later ones again.
    if (mode == GameMode::Ch_Hard) {
        const std::string& key = PlayerPrefKeys::Ch_Hard_MaxPlayed;
        store.SetInt(key, RaisedMaxPlayed(ReadSaved(store, key, savedrange::UnlockedCount), n));
        Events::ChallengeLevelCompleted.Invoke(mode);
    } else if (mode == GameMode::CH_Special) {
        const std::string& key = PlayerPrefKeys::Ch_Sp_MaxPlayed;
        store.SetInt(key, RaisedMaxPlayed(ReadSaved(store, key, savedrange::UnlockedCount), n));
        Events::ChallengeLevelCompleted.Invoke(mode);
    }
}

}  // namespace trove
