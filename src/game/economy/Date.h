#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/platform/Platform.h"

#include <cstdint>
#include <string>

namespace eng::ui {
class Text;
}

namespace trove {

// A clock on screen: the local date and time, "dd-MM-yyyy   hh:mm:ss tt" (12-hour, AM/PM). Also
// saves an instant under a key and tells the whole seconds since.
class Date final : public eng::Component {
    TROVE_COMPONENT(Date)

  public:
    // The clock text; may be empty.
    eng::Handle<eng::ui::Text> largeText;
    // The local time shown last.
    static inline eng::DateTime currentdate;

    // Whole seconds since the instant saved under `savestring`; a missing key reads as the first
    // tick of the calendar. An unreadable one reads as now (0), with one log line, so a broken
    // save never counts as a long wait.
    [[nodiscard]] int64_t checkdate(const std::string& savestring) const;
    // Saves now under `savestring`.
    void savedate(const std::string& savestring);

    [[nodiscard]] static std::string ClockText(const eng::DateTime& local);

  protected:
    void Update() override;
};

}  // namespace trove
