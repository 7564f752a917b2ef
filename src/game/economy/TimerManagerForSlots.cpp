/*
 * Keeps chest slot countdowns in the settings store, clearing away any text record under the older
 * key first. Each slot operation runs that move before it asks a CountdownStore for the new key,
 * so lookups see a moved record. The move itself is a free function that needs only the engine,
 * and the member forwards to it.
 */
#include "game/economy/TimerManagerForSlots.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "game/economy/TimerPrefKeys.h"

#include <algorithm>

namespace trove {

CountdownStore TimerManagerForSlots::Store() const {
    return {GetEngine().Settings(), GetEngine().GetPlatform(), TimerPrefKeys::ChestTimer, TypeName()};
}

void TimerManagerForSlots::MoveLegacyRecord(int id) {
    MoveLegacySlotCountdown(GetEngine(), id);
}

void MoveLegacySlotCountdown(eng::Engine& engine, int id) {
    eng::SettingsStore& settings = engine.Settings();
    const std::string legacy = TimerPrefKeys::LegacyChest + std::to_string(id);
    // The bar's chest states are integers, and an integer key reads as empty text.
    const std::string text = settings.GetString(legacy);
    // Once a record has been moved its old key is gone, so later calls end here.
    if (text.empty()) return;
    const char* owner = TimerManagerForSlots::kTypeName;
    const eng::CommitUnit move(settings);
    CountdownStore store(settings, engine.GetPlatform(), TimerPrefKeys::ChestTimer, owner);
    std::string why;
    // The newer key wins: with "ChestTimer3" present, text under "Chest3" is not even parsed.
    if (store.Has(id)) {
        eng::LogWarn("{}: \"{}\" held an old countdown next to \"{}\"; the old one is dropped", owner, legacy,
                     store.Key(id));
    } else if (std::optional<std::string> limit =
                   CountdownRecord::ReadLimit(text, engine.GetPlatform(), why)) {
        TimeStruct record;
        record._DateTimeLimit = *limit;
        store.Save(record, id);
        eng::LogInfo("{}: moved the countdown of slot {} from \"{}\" to \"{}\"", owner, id, legacy,
                     store.Key(id));
    } else {
        eng::LogWarn("{}: \"{}\" held an unreadable countdown ({}); it is dropped", owner, legacy, why);
    }
    // Text there is never a bar chest state, so the key goes.
    settings.DeleteKey(legacy);
}

bool TimerManagerForSlots::HasChest(int id) {
    MoveLegacyRecord(id);
    return Store().Has(id);
}

void TimerManagerForSlots::SaveChest(const TimeStruct& record, int id) {
    MoveLegacyRecord(id);
    Store().Save(record, id);
}

std::optional<TimeStruct> TimerManagerForSlots::GetChest(int id) {
    MoveLegacyRecord(id);
    return Store().Get<TimeStruct>(id);
}

void TimerManagerForSlots::DeleteChest(int id) {
    // Without the move first, an old record would survive the delete and return as the slot's
    // countdown on the next call.
    MoveLegacyRecord(id);
    Store().Delete(id);
}

void TimerManagerForSlots::setTime(int id, int seconds) {
    const eng::CommitUnit start(GetEngine().Settings());
    MoveLegacyRecord(id);
    CountdownStore::Loaded how = CountdownStore::Loaded::Running;
    // A negative length counts as 0. The seconds become 64-bit before the multiplication, so a
    // long countdown does not overflow an int.
    _Time = Store().Ensure<TimeStruct>(
        id, packed_time::Ticks{int64_t{std::max(seconds, 0)} * packed_time::kTicksPerSecond}, how);
    if (how == CountdownStore::Loaded::Started)
        GetEngine().Settings().SetInt(TimerPrefKeys::IsStarted + std::to_string(id), 1);
}

}  // namespace trove
