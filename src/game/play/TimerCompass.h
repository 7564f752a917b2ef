#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/gfx/Color.h"
#include "game/economy/PowerUps.h"

#include <glm/vec2.hpp>

namespace eng {
class TouchCamera;
}
namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

namespace trove {

class RewardedOfferPanel;

// The compass and magnifier power-ups of a level: their buttons and badges, and the compass itself
// (a needle turning towards a random remaining object, a marker on it, a countdown). The
// magnifier's camera work is LevelManagerTrove::MagnifyHint.
class TimerCompass final : public eng::Component, public PowerUpCounterDisplay {
    TROVE_COMPONENT(TimerCompass)

  public:
    static inline TimerCompass* instance = nullptr;

    eng::Handle<RewardedOfferPanel> RewOffScript;
    eng::Handle<eng::ui::Image> compassImage;  // the needle; its artwork points up
    eng::Handle<eng::ui::Text> compassCountDown;
    eng::Handle<eng::ui::Text> timerProgressText;
    eng::Handle<eng::ui::Image> timerFillImage;
    float timerDuration = 30.f;
    eng::Handle<eng::ui::RectTransform> canvasRectTransform;
    float timerRemaining = 30.f;
    bool timerRunning = false;
    eng::Handle<eng::GameObject> targetObject;
    eng::Handle<eng::GameObject> TextBG;
    eng::Color Compcolor{1.f, 1.f, 1.f, 1.f};
    eng::Handle<eng::GameObject> Notif_Cmps_Count_Gp_BG;
    eng::Handle<eng::ui::Text> Notif_Cmps_Count_Gp_Txt;
    eng::Handle<eng::GameObject> Notif_Magnif_Count_Gp_BG;
    eng::Handle<eng::ui::Text> Notif_Magnif_Count_Gp_Txt;
    eng::Handle<eng::GameObject> CompPlusBtn;
    eng::Handle<eng::GameObject> MagnifPlusBtn;
    eng::Handle<eng::ui::Button> CompassBtn;
    eng::Handle<eng::ui::Button> MagnifBtn;
    eng::Handle<eng::TouchCamera> Cam;
    eng::Handle<eng::GameObject> compassTutorialHand;  // the marker on the target
    eng::Handle<eng::GameObject> dial;                 // the dial and its ring, over the scene while it runs

    void StartCompass();
    void StopCompass();
    void StartMagnifier();
    [[nodiscard]] bool IsCompassAvailable() const;
    [[nodiscard]] bool IsMagnifAvailable() const;
    void SetGPPowerNotifs();
    void UpdatePowerUpUiiStatus() override;
    // After a power-up was granted elsewhere.
    void updateUITexts();
    void ShowRewardedForCompass();
    void ShowRewardedFormagnifier();
    void OnRewScucessCompass();
    void OnRewScucessMagnif();

    // The needle's rotation (degrees, counter-clockwise) that points its upright artwork from `from`
    // towards `to`, both in the same y-up space.
    [[nodiscard]] static float NeedleAngle(glm::vec2 from, glm::vec2 to);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Points the needle and the marker at the target, retargeting first when it has gone.
    void Track();
    eng::Routine FadeNeedle();
    void SetButtonsInteractable(bool on);
    // A target the view comes to rest with under the interface is brought clear of it, once.
    void FrameTarget(eng::GameObject& target);
    eng::RoutineHandle fade_;
    eng::Handle<eng::GameObject> framed_;  // the target already brought clear
    float hiddenFor_ = 0.f;                // seconds the resting view has kept the target covered
};

}  // namespace trove
