/*
 * Counts a level's time down and shows it on a bar and a clock text supplied by the caller.
 * StartTimer sets the state, and Update takes frame time off until zero, where it stops itself and
 * may raise the end signal. GrantTimeAndResume and AddTimer set a stopped countdown going again,
 * the latter at the price of one saved power-up. Draw derives bar, colour and text from
 * timerRemaining and timerDuration.
 */
#include "game/play/TimerManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/PowerUps.h"
#include "game/play/inAppPanelManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace trove {

namespace {
constexpr eng::Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr eng::Color kYellow{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
constexpr eng::Color kGreen{0.f, 1.f, 0.f, 1.f};

// A countdown handed garbage (negative, NaN) runs out at once rather than never.
float Sane(float seconds) {
    // Infinity is turned into 0 as well.
    return std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
}

float Ratio(float remaining, float duration) {
    return duration > 0.f ? remaining / duration : 0.f;
}

void SetActive(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}
}  // namespace

// 125.7 seconds gives 2 minutes and 5 seconds, "02:05"; 59.9 gives "59". Both parts are rounded
// down.
std::string TimerManager::ClockText(float remaining) {
    const float r = Sane(remaining);
    const int m = static_cast<int>(std::floor(r / 60.f));
    const int s = static_cast<int>(std::floor(std::fmod(r, 60.f)));
    char out[32];
    if (m >= 1)
        std::snprintf(out, sizeof out, "%02d:%02d", m, s);
    else
        std::snprintf(out, sizeof out, "%02d", s);
    return out;
}

eng::Color TimerManager::FillColor(float remaining, float duration) {
    // Each half of the time has its own blend. Of 30 seconds, 22.5 left is a ratio of 0.75,
    // halfway from yellow to green; 7.5 left is 0.25, halfway from red to yellow. Ratios above 1
    // are clamped to green.
    const float c = Ratio(remaining, duration);
    if (c < 0.5f) return eng::Color::Lerp(kRed, kYellow, std::clamp(2.f * c, 0.f, 1.f));
    return eng::Color::Lerp(kYellow, kGreen, std::clamp(2.f * (c - 0.5f), 0.f, 1.f));
}

void TimerManager::Awake() {
    // Set this early too: a challenge level may start its countdown before our first frame.
    if (!instance) instance = this;
}

void TimerManager::Start() {
    // Awake only fills an empty slot, whereas this takes it over regardless, so of two managers
    // the last to start is the one in use.
    instance = this;
    eng::SettingsStore& store = GetEngine().Settings();
    if (!store.HasKey(PlayerPrefKeys::timer)) {
        store.SetInt(PlayerPrefKeys::timer, 0);
        store.Save();
    }
}

void TimerManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TimerManager::StartTimer(float TotalTime, eng::ui::Image* fill, eng::ui::Text* txt) {
    // Sane returns good values unchanged, so a difference means bad input. NaN is caught too,
    // since it compares unequal to everything.
    if (Sane(TotalTime) != TotalTime)
        eng::LogWarn("TimerManager: a countdown of {} s runs out at once", TotalTime);
    timerDuration = timerRemaining = Sane(TotalTime);
    timerFillImage = fill;
    timerProgressText = txt;
    timerRunning = true;
    Draw();
}

// Halts without raising OnTimerEnded; the remaining time and the drawn bar stay as they are.
void TimerManager::StopTimer() {
    timerRunning = false;
}

void TimerManager::FinishTimer() {
    timerRunning = false;
}

// Because the duration stays, a grant of 15 seconds on a 60-second level fills the bar to a
// quarter.
void TimerManager::GrantTimeAndResume(float gtime) {
    timerRemaining = Sane(gtime);
    timerRunning = true;
}

void TimerManager::AddTimer() {
    eng::SettingsStore& store = GetEngine().Settings();
    if (PowerUpCount(store, PlayerPrefKeys::timer) <= 0) {
        if (inAppPanelManager* panel = inAppPanelManager::instance)
            panel->openTimer();
        else
            eng::LogInfo("TimerManager: no timers left and no offer panel to earn one");
        return;
    }
    timerRemaining += PwrUpTime_Add;
    // The new total becomes the full bar: 10 seconds left plus 15 makes 25 of 25, so the bar jumps
    // to full and green.
    timerDuration = timerRemaining;
    timerRunning = true;
    if (SpendPowerUp(GetEngine(), PlayerPrefKeys::timer)) store.Save();
    // Reads the saved count back, so it has to follow the spending.
    SetGPPowerNotifs();
    if (DailyRewardManager* missions = DailyRewardManager::Live()) missions->Use_Timer();
}

bool TimerManager::IsTimerAvailable() const {
    return PowerUpCount(GetEngine().Settings(), PlayerPrefKeys::timer) > 0;
}

void TimerManager::SetGPPowerNotifs() {
    SetActive(TimerButton, true);
    DrawBadge();
}

void TimerManager::DrawBadge() {
    const int count = PowerUpCount(GetEngine().Settings(), PlayerPrefKeys::timer);
    SetActive(Notif_Timer_Count_Gp_BG, count > 0);
    SetActive(Notif_plus_BG, count <= 0);
    if (eng::ui::Text* text = Notif_Timer_Count_Gp_Txt.Resolve()) text->SetText(std::to_string(count));
}

void TimerManager::Update() {
    if (!timerRunning) return;
    timerRemaining -= GetEngine().GetTime().DeltaTime();
    if (timerRemaining <= 0.f) {
        // Cleared before the signal, so a listener that grants more time is not overruled
        // afterwards. Outside play the countdown ends silently, and the signal is not raised
        // later.
        timerRunning = false;
        const GameManager* gm = GameManager::instance;
        if (gm && gm->IsGamePlayState() && !OnTimerEnded.Empty()) OnTimerEnded.Invoke();
        return;
    }
    Draw();
}

void TimerManager::Draw() {
    if (eng::ui::Image* fill = timerFillImage.Resolve()) {
        fill->SetFillAmount(Ratio(timerRemaining, timerDuration));
        fill->color = FillColor(timerRemaining, timerDuration);
    }
    if (eng::ui::Text* text = timerProgressText.Resolve()) text->SetText(ClockText(timerRemaining));
}

}  // namespace trove
