#include "game/play/LevelSaveHealing.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/play/AreaHolder.h"
#include "game/play/AreaWiseFindAbles.h"
#include "game/play/Env_ObjectToFind.h"
#include "game/play/SV_ObjectIcon.h"

#include <algorithm>
#include <map>
#include <string>

namespace trove {

namespace {

// Writes `value` when it differs (a missing key reads 0), noting the change for the log.
void Mend(eng::SettingsStore& store, const std::string& key, int value, std::string& changes) {
    const int saved = store.GetInt(key, 0);
    if (saved == value) return;
    store.SetInt(key, value);
    changes += " \"" + key + "\" " + std::to_string(saved) + "->" + std::to_string(value) + ";";
}

}  // namespace

void HealLevelCounts(eng::Engine& engine, const AreaHolder& holder, int n, bool wordLevel) {
    eng::SettingsStore& store = engine.Settings();
    const std::string level = std::to_string(n);
    int taken = 0;
    std::map<std::string, int> takenByName;
    for (size_t i = 0; i < holder.AreaCount(); ++i) {
        const AreaWiseFindAbles* area = holder.Area(i);
        if (!area) continue;
        for (const eng::Handle<eng::GameObject>& handle : area->AreaFindableObjects) {
            const eng::GameObject* object = handle.Resolve();
            if (!object) continue;
            const bool isTaken = store.GetInt(Env_ObjectToFind::TakenKeyOf(*object), 0) != 0;
            takenByName[object->Name()] += isTaken ? 1 : 0;
            taken += isTaken ? 1 : 0;
        }
    }

    const eng::CommitUnit unit(store);
    std::string changes;
    Mend(store, "totalHiddenObjectsFound Level " + level, taken, changes);
    const std::string progress =
        (wordLevel ? PlayerPrefKeys::WordLevelProgress : PlayerPrefKeys::levelProgress) + level;
    const bool replay = taken == 0 && store.GetInt("Level" + level + "Completed", 0) == 1;
    if (!replay) Mend(store, progress, taken, changes);
    for (const auto& [name, count] : takenByName) Mend(store, CollectedKey(n, name), count, changes);
    const std::string picked = "Level_" + std::to_string(n + 1) + "PickedItems";
    if (store.GetInt(picked, 0) < taken) Mend(store, picked, taken, changes);

    const std::vector<int>& thresholds = holder.areaProps.AreaObjNum;
    const std::string areaKey = "Level" + level + "LatestUnlockedArea";
    const int last = static_cast<int>(thresholds.size()) - 1;
    int area = std::clamp(store.GetInt(areaKey, 0), 0, std::max(last, 0));
    while (area < last && taken >= thresholds[static_cast<size_t>(area)]) ++area;
    if (area > store.GetInt(areaKey, 0)) Mend(store, areaKey, area, changes);

    if (!changes.empty()) {
        store.Save();
        eng::LogWarn("LevelSaveHealing: level {} had {} object(s) saved as taken; mended{}", n, taken,
                     changes);
    }
}

}  // namespace trove
