#pragma once

#include "engine/Handle.h"
#include "engine/Signal.h"
#include "game/economy/TimerManagerForDailyRewardSystem.h"

#include <cstdint>

namespace eng::ui {
class Text;
}

namespace trove {

// The missions' 24-hour countdown under "Day" + 0: started when first needed, carried across
// restarts, restarted when it ends. Shows the time left as hh:mm:ss.
class DateCounter final : public TimerManagerForDailyRewardSystem {
    TROVE_COMPONENT(DateCounter)

  public:
    static constexpr int kDayId = 0;

    // The countdown text; may be empty.
    eng::Handle<eng::ui::Text> timerDisplayer;
    // Fired each time the 24 hours have run out, after the next countdown has started.
    eng::Signal<> DayChanged;

  protected:
    void Start() override;
    void Update() override;

  private:
    // The whole seconds left when the text was last written, so it is formatted once a second.
    int64_t shownSeconds_ = -1;
};

}  // namespace trove
