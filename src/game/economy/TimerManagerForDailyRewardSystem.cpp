/*
 * Keeps day countdowns in the settings store by handing each call to a CountdownStore built for
 * that call under the Day stem. Only setDay adds logic of its own: it bounds the length, loads or
 * starts the record and marks a fresh start.
 */
#include "game/economy/TimerManagerForDailyRewardSystem.h"

#include "engine/Engine.h"
#include "engine/prefs/SettingsStore.h"
#include "game/economy/TimerPrefKeys.h"

#include <algorithm>

namespace trove {

CountdownStore TimerManagerForDailyRewardSystem::Store() const {
    return {GetEngine().Settings(), GetEngine().GetPlatform(), TimerPrefKeys::Day, TypeName()};
}

bool TimerManagerForDailyRewardSystem::HasDay(int id) const {
    return Store().Has(id);
}

void TimerManagerForDailyRewardSystem::SaveDay(const RewardTimeStruct& record, int id) {
    Store().Save(record, id);
}

std::optional<RewardTimeStruct> TimerManagerForDailyRewardSystem::GetDay(int id) const {
    return Store().Get<RewardTimeStruct>(id);
}

void TimerManagerForDailyRewardSystem::DeleteDay(int id) {
    Store().Delete(id);
}

void TimerManagerForDailyRewardSystem::setDay(int id, int days) {
    // No countdown runs past the calendar's end, so longer ones gain nothing.
    const int64_t wholeDays =
        std::clamp<int64_t>(days, 0, packed_time::kMaxTicks / packed_time::kTicksPerDay);
    // Lives to the end of the method, so the record and its started marker are both written while
    // it is open.
    const eng::CommitUnit start(GetEngine().Settings());
    CountdownStore::Loaded how = CountdownStore::Loaded::Running;
    _Time =
        Store().Ensure<RewardTimeStruct>(id, packed_time::Ticks{wholeDays * packed_time::kTicksPerDay}, how);
    // A countdown already running gets no second marker; a fresh one for id 0 sets
    // "DayIsStarted0".
    if (how == CountdownStore::Loaded::Started)
        GetEngine().Settings().SetInt(TimerPrefKeys::DayIsStarted + std::to_string(id), 1);
}

}  // namespace trove
