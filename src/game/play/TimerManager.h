#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/gfx/Color.h"

#include <string>

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace trove {

// The level countdown that timed levels run against: drives the bar and the clock text it is
// handed, colours the bar from green through yellow to red, and raises OnTimerEnded when time runs
// out while a level is being played. Nothing of it is saved.
class TimerManager final : public eng::Component {
    TROVE_COMPONENT(TimerManager)

  public:
    static inline TimerManager* instance = nullptr;

    float timerDuration = 30.f;
    eng::Handle<eng::ui::Image> timerFillImage;
    eng::Handle<eng::ui::Text> timerProgressText;
    eng::Handle<eng::GameObject> TimerButton;
    float timerRemaining = 0.f;
    float PwrUpTime_Add = 15.f;
    bool timerRunning = false;
    eng::Signal<> OnTimerEnded;
    eng::Handle<eng::GameObject> Notif_Timer_Count_Gp_BG;
    eng::Handle<eng::GameObject> Notif_plus_BG;
    eng::Handle<eng::ui::Text> Notif_Timer_Count_Gp_Txt;

    void StartTimer(float TotalTime, eng::ui::Image* fill, eng::ui::Text* txt);
    void StopTimer();
    void FinishTimer();
    // Replaces the remaining time (the duration stays) and runs.
    void GrantTimeAndResume(float gtime);
    // The timer power-up button.
    void AddTimer();
    [[nodiscard]] bool IsTimerAvailable() const;
    void SetGPPowerNotifs();
    // The count badge (or the plus badge at 0) from the saved count; the button stays as it is.
    void DrawBadge();

    // "{0:00}:{1:00}" from a minute up, "{0:00}" below.
    [[nodiscard]] static std::string ClockText(float remaining);
    // Green at full time, yellow at half, red at the end.
    [[nodiscard]] static eng::Color FillColor(float remaining, float duration);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The bar's fill and colour and the clock text, from the time left.
    void Draw();
};

}  // namespace trove
