/*
 * Keeps a 24-hour countdown running and shows what is left of it. Start sets up the day through
 * the base class; from then on Update works on _Time, either starting the next countdown when this
 * one has ended or redrawing the text.
 */
#include "game/economy/DateCounter.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/economy/TimerPrefKeys.h"

namespace trove {

void DateCounter::Start() {
    setDay(kDayId, 1);
}

void DateCounter::Update() {
    if (!_Time) return;
    const eng::Platform& device = GetEngine().GetPlatform();
    if (_Time->CanBeUsed(device)) {
        eng::SettingsStore& settings = GetEngine().Settings();
        // The finished timer, its day and its started marker are cleared before setDay begins the
        // next one.
        _Time.reset();
        DeleteDay(kDayId);
        settings.SetInt(TimerPrefKeys::CanInitializeData, 0);
        settings.SetInt(TimerPrefKeys::DayIsStarted + std::to_string(kDayId), 0);
        setDay(kDayId, 1);
        eng::LogInfo("DateCounter: the day's 24 hours have run out");
        DayChanged.Invoke();
        return;
    }
    eng::ui::Text* text = timerDisplayer.Resolve();
    if (!text) return;
    const packed_time::Ticks left = _Time->GetRemainingTime(device);
    const int64_t seconds = left.count() / packed_time::kTicksPerSecond;
    // An empty text is filled even within the same second.
    if (seconds == shownSeconds_ && !text->GetText().empty()) return;
    shownSeconds_ = seconds;
    text->SetText(RemainingTimeText::Hours(left));
}

}  // namespace trove
