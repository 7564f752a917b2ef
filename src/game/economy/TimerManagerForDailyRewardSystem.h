#pragma once

#include "engine/Component.h"
#include "game/economy/CountdownStore.h"
#include "game/economy/RewardTimeStruct.h"

#include <optional>

namespace trove {

// Keeps one day countdown per id under "Day" + id (the missions use id 0).
class TimerManagerForDailyRewardSystem : public eng::Component {
    TROVE_COMPONENT(TimerManagerForDailyRewardSystem)

  public:
    // The countdown loaded by setDay, or none.
    std::optional<RewardTimeStruct> _Time;

    [[nodiscard]] bool HasDay(int id) const;
    void SaveDay(const RewardTimeStruct& record, int id);
    // The saved record, or none when the key is missing or unreadable (logged).
    [[nodiscard]] std::optional<RewardTimeStruct> GetDay(int id) const;
    void DeleteDay(int id);
    // Loads the running countdown of `id` into _Time; only without one starts a new one of `days`
    // whole days from now (and marks it started). Calling it again never restarts a countdown.
    void setDay(int id, int days);

  protected:
    [[nodiscard]] CountdownStore Store() const;
};

}  // namespace trove
