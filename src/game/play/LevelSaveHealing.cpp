/*
 * Recounts a level's found objects from their own taken flags and corrects the stored counters
 * that disagree. HealLevelCounts walks the areas once for a total and a tally by name, then hands
 * the counters to Mend, which appends every change to one string. That string decides both whether
 * the store is saved and what the warning lists, so when nothing differed neither happens.
 */
#include "game/play/LevelSaveHealing.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/play/AreaHolder.h"
#include "game/play/AreaWiseFindAbles.h"
#include "game/play/Env_ObjectToFind.h"
#include "game/play/SV_ObjectIcon.h"

#include <map>
#include <string>

namespace trove {

namespace {

// Writes `value` when it differs (a missing key reads 0), noting the change for the log. The saved
// value is only compared, never used, so it is read as it is and any value at all is replaced.
void Mend(eng::SettingsStore& store, const std::string& key, int value, std::string& changes) {
    const int saved = store.GetInt(key, 0);
    if (saved == value) return;
    store.SetInt(key, value);
    changes += " \"" + key + "\" " + std::to_string(saved) + "->" + std::to_string(value) + ";";
}

}  // namespace

void HealLevelCounts(eng::Engine& engine, const AreaHolder& holder, int n, bool wordLevel) {
    eng::SettingsStore& store = engine.Settings();
    int taken = 0;
    std::map<std::string, int> takenByName;
    for (size_t i = 0; i < holder.AreaCount(); ++i) {
        const AreaWiseFindAbles* area = holder.Area(i);
        if (!area) continue;
        for (const eng::Handle<eng::GameObject>& handle : area->AreaFindableObjects) {
            const eng::GameObject* object = handle.Resolve();
            if (!object) continue;
            const bool isTaken = ReadSavedFlag(store, Env_ObjectToFind::TakenKeyOf(*object));
            // The entry is made even for an object not taken, so a kind with none taken is still
            // mended, down to 0.
            takenByName[object->Name()] += isTaken ? 1 : 0;
            taken += isTaken ? 1 : 0;
        }
    }

    const eng::CommitUnit unit(store);
    std::string changes;
    Mend(store, savedkeys::TotalFound(n), taken, changes);
    // Both tests are needed: a finished level with 2 objects taken is no replay by this rule, and
    // its progress becomes 2.
    const bool replay = taken == 0 && ReadSavedFlag(store, savedkeys::Completed(n));
    if (!replay) Mend(store, savedkeys::Progress(wordLevel, n), taken, changes);
    for (const auto& [name, count] : takenByName) Mend(store, CollectedKey(n, name), count, changes);
    const std::string picked = savedkeys::PickedItems(n);
    // This count is only raised: with 4 taken, a saved 2 becomes 4 and a saved 9 stays 9.
    if (ReadSaved(store, picked, savedrange::Count) < taken) Mend(store, picked, taken, changes);

    if (!changes.empty()) {
        store.Save();
        eng::LogWarn("LevelSaveHealing: level {} had {} object(s) saved as taken; mended{}", n, taken,
                     changes);
    }
}

}  // namespace trove
