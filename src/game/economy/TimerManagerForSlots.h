#pragma once

#include "engine/Component.h"
#include "game/economy/CountdownStore.h"
#include "game/economy/RewardTimeStruct.h"

#include <optional>

namespace eng {
class Engine;
}

namespace trove {

// Keeps one unlock countdown per chest slot id, under "ChestTimer" + id, and "IsStarted" + id = 1
// while it runs. Older saves kept the countdown under "Chest" + id, the key the missions bar uses
// for its two chest states; such a text record is moved on first use, an integer there is left
// alone as the bar's.
class TimerManagerForSlots : public eng::Component {
    TROVE_COMPONENT(TimerManagerForSlots)

  public:
    // The countdown loaded by setTime, or none.
    std::optional<TimeStruct> _Time;

    [[nodiscard]] bool HasChest(int id);
    void SaveChest(const TimeStruct& record, int id);
    // The saved record, or none when the key is missing or unreadable (logged).
    [[nodiscard]] std::optional<TimeStruct> GetChest(int id);
    void DeleteChest(int id);
    // Loads the running countdown of slot `id` into _Time; only without one starts a new one of
    // `seconds` from now and saves "IsStarted" + id = 1. Calling it again never restarts it.
    void setTime(int id, int seconds);

    // Moves a countdown an older save kept under "Chest" + id to the slot key. Every operation
    // above does it first; code that reads the bar's chest states before any slot was touched
    // calls it for slots 1 and 2, or an old countdown there reads as a locked chest.
    void MoveLegacyRecord(int id);

  protected:
    [[nodiscard]] CountdownStore Store() const;
};

// What MoveLegacyRecord does, for code that reads the bar's chest states without a slot at hand.
void MoveLegacySlotCountdown(eng::Engine& engine, int id);

}  // namespace trove
