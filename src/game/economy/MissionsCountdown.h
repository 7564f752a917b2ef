#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>

namespace eng::ui {
class Text;
}

namespace trove {

// The missions tab's countdown: the time left until local midnight, when the day detector draws
// the next missions, as hh:mm:ss. Written once a second; nothing is parsed per frame.
class MissionsCountdown final : public eng::Component {
    TROVE_COMPONENT(MissionsCountdown)

  public:
    eng::Handle<eng::ui::Text> timerDisplayer;

    // Whole seconds from `utc` (seconds since 1970) to the next local midnight, given the zone
    // offset at `utc`; 1 .. 86400.
    [[nodiscard]] static int64_t SecondsToMidnight(int64_t utc, int64_t utcOffset);

  protected:
    void Update() override;

  private:
    int64_t shown_ = -1;
};

}  // namespace trove
