/*
 * Works out the seconds to local midnight from the device clock each frame and rewrites the text
 * only when that number changes.
 */
#include "game/economy/MissionsCountdown.h"

#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/economy/RewardTimeStruct.h"

namespace trove {

int64_t MissionsCountdown::SecondsToMidnight(int64_t utc, int64_t utcOffset) {
    constexpr int64_t kDay = 86'400;
    const int64_t local = utc + utcOffset;
    // Adding kDay folds a negative remainder into the day: local -1 becomes 86'399, leaving 1
    // second. Exactly at midnight this is 0, so the result is 86'400.
    const int64_t intoDay = ((local % kDay) + kDay) % kDay;
    return kDay - intoDay;
}

void MissionsCountdown::Update() {
    eng::ui::Text* text = timerDisplayer.Resolve();
    if (!text) return;
    const eng::Platform& device = GetEngine().GetPlatform();
    const int64_t utc = device.NowUtc();
    const int64_t left = SecondsToMidnight(utc, device.UtcOffsetAt(utc));
    if (left == shown_) return;
    shown_ = left;
    text->SetText(RemainingTimeText::Hours(packed_time::Ticks{left * packed_time::kTicksPerSecond}));
}

}  // namespace trove
