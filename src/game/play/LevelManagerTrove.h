#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace eng {
class Engine;
class TouchCamera;
}  // namespace eng

namespace trove {

class AreaHolder;

enum class GameStatus { PLAYING = 0, NEXT = 1 };

// The play loop of one level: restores its progress, opens the saved areas and moves the camera
// over the level. One lives in the gameplay scene and serves every level played there.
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

    // Takes over a freshly placed level: its keys, then SetupLevel a second later.
    void LevelStart(AreaHolder& holderLocal);
    // Opens the saved areas, arms play and flies the camera to the newest open area.
    void SetupLevel();

    void SetCameraZoomMixMax(float minVal, float maxValue);
    // Moves the camera to the point in 2 s; touch input comes back on arrival.
    void PanCamera(glm::vec2 NextAreaPos);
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
    void OnDestroy() override;

  private:
    eng::Routine SetupLevelAfter(float seconds);
    // Touch input off, camera to `to` (x and y) in `seconds` with in-out quad, then `arrived`.
    void MoveCamera(glm::vec2 to, float seconds, std::function<void()> arrived);
    void SetTouchInput(bool on);
    [[nodiscard]] glm::vec2 HomePosition() const;

    eng::RoutineHandle setup_;
    eng::TweenRef move_;
};

}  // namespace trove
