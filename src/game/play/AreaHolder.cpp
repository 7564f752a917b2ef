/*
 * Runs a level's areas from its root object: it opens them for play, puts the tutorial overlay up
 * or away, sets the zoom limits and steps the sprite animations of the listed objects. An area is
 * reached through its pan box, whose object carries the findables and the reveal animation, so
 * opening and revealing both go through Area. Start may replace minCamValue, and it does so before
 * the zoom is set and before OpeningZoom begins, because both read that field.
 */
#include "game/play/AreaHolder.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/LevelAsset.h"
#include "game/core/SavedNumbers.h"
#include "game/play/AreaRevealAnimation.h"
#include "game/play/AreaWiseFindAbles.h"
#include "game/play/Env_ObjectToFind.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/LevelQueries.h"
#include "game/play/PlayContext.h"
#include "game/play/UIManagerTrove.h"
#include "game/shell/SoundsManager.h"

namespace trove {

namespace {
constexpr float kTutorialFade = 0.5f;
constexpr float kOpeningMaxZoom = 9.f;
constexpr float kOpeningSeconds = 0.5f;

// The level manager takes the limits when there is one; otherwise they go straight to the main
// touch camera. With neither, the call does nothing.
void SetZoom(eng::Engine& engine, float minZoom, float maxZoom) {
    if (LevelManagerTrove* manager = LevelManagerTrove::instance) {
        manager->SetCameraZoomMixMax(minZoom, maxZoom);
    } else if (eng::TouchCamera* camera = LevelManagerTrove::MainTouchCamera(engine)) {
        LevelManagerTrove::SetZoomLimits(*camera, minZoom, maxZoom);
    }
}
}  // namespace

// Null covers three cases: an index past the end, a box that no longer resolves, and a box whose
// object has no findables component.
AreaWiseFindAbles* AreaHolder::Area(size_t index) const {
    if (index >= areaProps.areaColliders.size()) return nullptr;
    const eng::BoxCollider2D* box = areaProps.areaColliders[index].Resolve();
    return box ? box->GetGameObject().GetComponent<AreaWiseFindAbles>() : nullptr;
}

void AreaHolder::OpenArea(size_t index) {
    AreaWiseFindAbles* area = Area(index);
    if (!area) {
        eng::LogWarn("AreaHolder: level '{}' has no area {}", GetGameObject().Name(), index);
        return;
    }
    // The objects join the hidden list before the cover starts to leave, so they are already
    // registered when it fades.
    area->SetFindables();
    RevealArea(index);
}

// Enabling the component is what starts the animation, through its OnEnable. That plays only once,
// so a repeated call for the same area does not replay it.
void AreaHolder::RevealArea(size_t index) {
    if (AreaWiseFindAbles* area = Area(index))
        if (auto* reveal = area->GetGameObject().GetComponent<AreaRevealAnimation>())
            reveal->SetEnabled(true);
}

void AreaHolder::Tutorialstart() {
    if (eng::GameObject* mask = tutorailmask.Resolve()) mask->SetActive(true);
    eng::SpriteRenderer* bg = TutorailBG.Resolve();
    if (!bg) return;
    bg->GetGameObject().SetActive(true);
    eng::tween::Fade(*bg, 1.f, kTutorialFade).SetEase(eng::Ease::InQuad);
}

void AreaHolder::TutorialEnd() {
    if (eng::GameObject* plane = Plane.Resolve()) plane->SetActive(true);
    if (eng::GameObject* mask = tutorailmask.Resolve()) mask->SetActive(false);
    if (eng::SpriteRenderer* bg = TutorailBG.Resolve()) {
        // The mask goes at once, but the background stays active until its fade ends, or the fade
        // would not be seen. The callback holds a handle because the level may be gone within that
        // half second.
        eng::tween::Fade(*bg, 0.f, kTutorialFade)
            .SetEase(eng::Ease::InQuad)
            .OnComplete([handle = eng::Handle<eng::GameObject>(&bg->GetGameObject())] {
                if (eng::GameObject* o = handle.Resolve()) o->SetActive(false);
            });
    }
    // Areas opened before the tutorial was finished listed their objects without the tag, so they
    // get it now. Objects that already have it are given the same tag again.
    for (const eng::Handle<eng::GameObject>& handle : HiddenObjectList)
        if (eng::GameObject* object = handle.Resolve()) object->SetTag(std::string(kHiddenObjectTag));
}

void AreaHolder::Start() {
    eng::Engine& engine = GetEngine();
    if (SoundsManager* sounds = SoundsManager::instance; sounds && isRelaxingLevel) {
        sounds->SilenceMusic();
        // Set only when this level did the silencing, so an ordinary level leaves the music alone
        // when it is destroyed.
        silencedMusic_ = true;
    }
    // A mode other than Regular does not wait for the tutorial, so the overlay goes away at once.
    // If neither condition holds, nothing is tagged here.
    if (TutorialFinished(engine) || play::CurrentMode() != GameMode::Regular) TutorialEnd();
    // The first level of every mode may come closer than the level says.
    if (play::LevelNumber(engine) == 0)
        minCamValue = static_cast<float>(FirebaseManager::MinZoomValueFirstLevel_Value());
    SetZoom(engine, minCamValue, maxCamValue);
    // The routine puts its own upper limit of 9 in place for half a second, then returns to
    // maxCamValue.
    StartCoroutine(OpeningZoom());
    // The progress bar's treasure box belongs to the first level's power-up tutorial.
    if (UIManagerTrove* ui = UIManagerTrove::instance)
        if (eng::GameObject* box = ui->treasureBoxImage.Resolve())
            box->SetActive(!ReadSavedFlag(engine.Settings(), PlayerPrefKeys::CompassTutorail));
}

// The silence of a relaxing level ends with it, however the player leaves.
void AreaHolder::OnDestroy() {
    if (SoundsManager* sounds = SoundsManager::instance; sounds && silencedMusic_) sounds->RestoreMusic();
}

eng::Routine AreaHolder::OpeningZoom() {
    SetZoom(GetEngine(), minCamValue, kOpeningMaxZoom);
    co_await eng::Wait(kOpeningSeconds);
    // The fields are read again after the wait, so a change made to them in the meantime takes
    // effect.
    SetZoom(GetEngine(), minCamValue, maxCamValue);
}

void AreaHolder::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    for (const eng::Handle<Env_ObjectToFind>& handle : spriteRendererDataList) {
        Env_ObjectToFind* object = handle.Resolve();
        if (!object) continue;
        // Held by reference because the elapsed time must carry over to the next frame; a copy
        // would lose it.
        SpriteRendererData& data = object->ObjectsProperties;
        data.UpdateElapsedTime(dt);
        // An object changes sprite at most once per frame, however long that frame was.
        if (data.HasElapsed()) data.SwitchSprite();
    }
}

}  // namespace trove
