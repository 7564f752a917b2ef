#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"
#include "game/economy/TimerPrefKeys.h"

#include <cstdint>
#include <optional>
#include <string>

namespace eng {
class Platform;
}

namespace trove {

// The keys one day detector owns.
struct DayDetectorKeys {
    const std::string& lastCheckedDate;
    const std::string& dateChecked;
    const std::string& canInitializeData;
    // Followed by 0: the day countdown's started marker, cleared at a day change.
    const std::string& dayIsStarted;
};

// Notices that the device's local calendar date has moved past the saved one: at the first start
// on a later day, and within one frame of local midnight while the game runs. Only a later date
// counts, so a clock set back changes nothing and setting it forward again gives no second day.
//
// The saved date is "yyyy-MM-dd 00:00:00", local, whatever the device's date format. A saved date
// that does not read is replaced by today's without a day change: the day's missions are kept,
// and no extra day is handed out.
class CalendarDayDetector : public eng::Component {
  public:
    // Fired once per day change, after the keys are written.
    eng::Signal<> DayChanged;

    // Starts a new day when the saved date is missing or earlier than today.
    void CompareDate();
    // Saves today as the last day change and announces the new day.
    void SaveCurrentDate();

    // The text saved for the local date `day` (days since 1970-01-01), and back (null when it
    // does not read as a date).
    [[nodiscard]] static std::string DayText(int64_t day);
    [[nodiscard]] static std::optional<int64_t> ReadDay(const std::string& text);
    // Today on the device's local calendar, in days since 1970-01-01.
    [[nodiscard]] static int64_t LocalToday(const eng::Platform& device);

  protected:
    [[nodiscard]] virtual DayDetectorKeys Keys() const = 0;

    void Start() override;
    void Update() override;

  private:
    // The saved date as last read or written, so the frame's check reads no text.
    std::optional<int64_t> savedDay_;
    bool toldClockBehind_ = false;
};

// The day detector of the daily missions.
class DateCalculator final : public CalendarDayDetector {
    TROVE_COMPONENT(DateCalculator)

  public:
    static inline DateCalculator* instance = nullptr;
    static inline const std::string& LastCheckedDateKey = TimerPrefKeys::LastCheckedDate;

  protected:
    [[nodiscard]] DayDetectorKeys Keys() const override;
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace trove
