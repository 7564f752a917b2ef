#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/GameState.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class TouchCamera;
}  // namespace eng

namespace trove {

class AreaHolder;
class Env_ObjectToFind;

// What the play loop asks of the ads layer. The app fills the hooks; each call site checks before
// calling, so a run without the ads layer (a test's engine) shows nothing in its place.
struct AdsLayerHooks {
    // A bottom banner at the default placement.
    std::function<void()> showBanner;
    // A rewarded video at `placement`; `paid` runs only when the video pays out. `reward` is what it
    // pays as the player reads it on the ad ("1 Compass"), or empty.
    std::function<void(const std::string& placement, const std::string& reward, std::function<void()> paid)>
        showRewarded;
    // An interstitial at `placement`, without the in-level delay rule.
    std::function<void(const std::string& placement)> showInterstitial;
    // The rating dialog, for level number `level` (the layer decides by its review level).
    std::function<void(int level)> showRateUs;
};

enum class GameStatus { PLAYING = 0, NEXT = 1 };

enum class LevelEvent { Start, Complete };
// The level event of level number `n` in `mode` ("LVL1_S", "CHHR_LVL3_C", "WORD_LVL2_S"...).
[[nodiscard]] std::string LevelEventOf(GameMode mode, int n, LevelEvent which);
// The appreciation panel's text with `left` objects still to find in the area.
[[nodiscard]] std::string AppreciationText(int left);

// The play loop of one level: restores its progress, opens the saved areas, turns taps on the scene
// into found objects, counts them against the areas' thresholds, opens the next area or completes
// the level, and keeps the per-level counters in the saved settings. One lives in the gameplay
// scene and serves every level played there. The first level's two tutorials are its routines
// too (Tutorial.cpp).
//
// The touch camera is both the camera controller and the touch input here: its enabled flag is
// the input switch, panEnabled the Dragable flag, onTap and onPick its tap events.
class LevelManagerTrove final : public eng::Component {
    TROVE_COMPONENT(LevelManagerTrove)

  public:
    static inline LevelManagerTrove* instance = nullptr;

    eng::Handle<eng::TouchCamera> Cam;  // the main camera's when not set
    int maxHiddenObjectToFound = 6;     // the newest open area's threshold
    GameStatus gameStatus = GameStatus::NEXT;
    // Open areas' objects still to find (active, not taken).
    std::vector<eng::Handle<eng::GameObject>> activeHiddenObjectList;
    int totalHiddenObjectsFound = 0;
    eng::Handle<AreaHolder> AreaHolderObj;
    int currentLevelNum = 0;  // editor index of the level
    bool isWordLevel = false;
    // Set by a find while the first level's tutorial has not been finished; the tutorial waits for it.
    bool FirstItemPicked = false;
    eng::Handle<eng::GameObject> clickprt;  // the last tap effect handed out
    // The per-icon "Collected" keys of this level, one per kind of object in any of its areas.
    std::vector<std::string> PrefListForCollected;
    eng::Handle<Env_ObjectToFind> awain;  // what ObjForHint answers when nothing is left
    // Where the feedback of the last tap shows, SCREEN pixels (set by OnInputClick).
    glm::vec2 HitPos{0.f, 0.f};
    glm::vec2 InfoPanelPos{0.f, 0.f};
    glm::vec2 coinAnimationPos{0.f, 0.f};
    eng::Handle<eng::GameObject> hitobj;  // the object of the last pick
    int animPoolNum = 0;                  // rotating entries of the feedback pools
    int coinsPoolNum = 0;
    int objectCounterForAds = 0;             // finds since the appreciation panel was last armed
    int count = 0;                           // the every-tenth-object counter as last written
    eng::Handle<eng::GameObject> MagnifObj;  // the magnifier's target, when it circles one

    static inline AdsLayerHooks adsLayer;

    // Takes over a freshly placed level: its keys, then SetupLevel a second later.
    void LevelStart(AreaHolder& holderLocal);
    // Opens the saved areas, arms play and flies the camera to the newest open area.
    void SetupLevel();

    // Touch input's tap: remembers where the feedback of a find goes. A tap on the bare scene (no
    // collider under it) shows the miss marker while play is armed.
    void OnInputClick(glm::vec2 clickScreenPosition, bool isDoubleClick, bool isLongTap);
    // The touch camera's pick: a tagged hidden object is found, anything else is a miss.
    void OnPickItemLM(eng::GameObject& hit);
    // Keys, counters and feedback of a found object; `pos` is the tap, SCREEN pixels.
    void CheckSelectedHiddenObject(eng::GameObject& objtrans, glm::vec2 pos);
    // Opens the next area, or completes the level after the last one (regular mode).
    void CheckNextArea();
    // The new-area panel's button: flies the camera into the area just opened.
    void OpenNextArea();
    // A random object still to find, or `awain`'s object when none is left (null without it).
    [[nodiscard]] eng::GameObject* ObjForHint();
    // The appreciation rule, run for every counted find before the count goes up.
    void checkAppericite();
    // Every tenth counted find of a level sends its event.
    void check10thItem();
    void SetStartFBEvent();
    void SetCompEvent();
    void VibrateIt();
    void showCross(glm::vec2 poss);
    [[nodiscard]] bool checkForRelaxingLevel() const;
    void showBannerDelayed();
    // The magnifier: circles a random remaining object and flies the camera onto it.
    void MagnifyHint();
    // Ends the magnifier (its object found, or the level left): circle off, both power-up buttons
    // and the wheel zoom back.
    void StopMagnifier();

    // The first level's tutorial, the chest tutorial and the compass panel's (Tutorial.cpp).
    void StartTutorial();
    void SetPowerupTutorialOnItemCollection();
    void PlayCompassTutorial();
    void TutorialPlayedDone();
    [[nodiscard]] bool TutorialRunning() const;
    // A tutorial ends with its level: the routines stop, every piece goes and takes back the place
    // it was authored at, and what the tutorial held back (buttons, dragging) is given back. The
    // saved flags stay as they are, so a tutorial cut short runs again.
    void EndTutorials();

    // In-level ad pause: more than "SDK_adTimerInter" seconds since the mark (re-marks on a pass).
    [[nodiscard]] bool isDealayCompleteForAds();
    void setTime1ForAds();

    void SetCameraZoomMixMax(float minVal, float maxValue);
    // Moves the camera to the point in 2 s; touch input comes back on arrival.
    void PanCamera(glm::vec2 NextAreaPos);
    // Brings world point `at` inside the part of the screen the interface leaves free, the least
    // way and quickly, as far as the pan box lets; true when the view moves.
    bool BringIntoFreeView(glm::vec2 at, float radius);
    // Back to the level's home view in 1 s.
    void CamMovementToInitialPos();
    // To the home view at once.
    void makeCamMoveTowardsItsFirstPosition();

    // The touch camera in use, or null.
    [[nodiscard]] eng::TouchCamera* TouchCam() const;
    [[nodiscard]] static eng::TouchCamera* MainTouchCamera(eng::Engine& engine);
    // Zoom limits (orthographic half-heights); the view is brought inside them at once.
    static void SetZoomLimits(eng::TouchCamera& camera, float minZoom, float maxZoom);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    eng::Routine SetupLevelAfter(float seconds);
    eng::Routine BannerAfter(float seconds);
    // The newest area's threshold is reached: the next area opens (a relaxing level waits 2 s,
    // for as long as that level stays). The last one's end is saved at once, even where its
    // showing waits, so no moment leaves a full bar without the level's end saved.
    void ThresholdReached();
    // What the end of a regular level saves, in one unit of commit: its running keys cleared, its
    // completion event and "Completed" flag. Once per level played.
    void SaveLevelEnd(AreaHolder& holder);
    [[nodiscard]] bool IsLastArea(const AreaHolder& holder) const;
    eng::Routine OpenAreaAfter(float seconds, eng::Handle<AreaHolder> level);
    [[nodiscard]] static std::vector<std::string> CollectedKeysOf(const AreaHolder& holder, GameMode mode,
                                                                  int n);
    eng::Routine FirstLevelTutorial();
    eng::Routine ChestTutorial();
    eng::Routine CompassTutorial();
    void RebuildActiveList();
    void ShowProgress();
    void BindInput();
    // Touch input off, camera to `to` (x and y) in `seconds` with in-out quad, then `arrived`.
    void MoveCamera(glm::vec2 to, float seconds, std::function<void()> arrived);
    void SetTouchInput(bool on);
    [[nodiscard]] glm::vec2 HomePosition() const;

    eng::RoutineHandle setup_;
    eng::RoutineHandle tutorial_;
    eng::RoutineHandle chest_;
    eng::RoutineHandle areaOpening_;
    eng::RoutineHandle compassTutorial_;
    // The level being played has had its end saved.
    bool endSaved_ = false;
    // Put the tutorials' pieces back as they were before either tutorial first moved them.
    std::vector<std::function<void()>> tutorialRestore_;
    void KeepTutorialPoses();
    eng::TweenRef move_;
    eng::Handle<eng::TouchCamera> boundTo_;
    uint64_t tapId_ = 0, pickId_ = 0, areaButtonId_ = 0, nextBtnId_ = 0;
};

}  // namespace trove
