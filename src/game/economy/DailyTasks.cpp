/*
 * Builds the mission pool from JSON and keeps the saved progress of its counting missions. Loading
 * turns a class name into an object through a factory table, then fills in its type, bound and
 * text, dropping entries that could not work. Progress lives in the settings store under keys
 * derived from the mission's type, not in the objects, so each call reads the current values
 * afresh. Load failures give an empty pool instead of null, which makes the row count 0.
 */
#include "game/economy/DailyTasks.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/json/Records.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/res/Resources.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/economy/SavedRange.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>

namespace trove {

namespace {

constexpr const char* kOwner = "DailyMissions";

// Gives the mission classes one common function signature, so that they fit in MakeTask's table.
template <typename T>
std::shared_ptr<DailyRewardSystem_Scriptable_Base> Make(eng::Engine& engine) {
    return std::make_shared<T>(engine);
}

}  // namespace

// Adds one unit and completes the mission on reaching the target. With target 3 and saved progress
// 2, the call saves 3, sets the completed flag and raises TotalCompleted by one; the next call
// returns at the flag, so a mission is counted once.
void CountingTask::GiveRewardonTaskCompleted() {
    eng::SettingsStore& store = GetEngine().Settings();
    const MissionKeys keys = MissionKeysFor(CustomTypeName(type));
    if (ReadSavedFlag(store, keys.isCompleted)) return;
    // A target below 1 would complete the mission for nothing.
    const int target = std::max(1, ReadSaved(store, keys.quantityToGiven, savedrange::Count.Missing(1)));
    // Saved progress above the target is cut to it: 9 of 3 becomes 3, skips the increment and
    // completes the mission on this call.
    int current = std::min(ReadSaved(store, keys.CurrentQuantity, savedrange::Count), target);
    // Groups the writes below, so the progress, the completed flag and the total belong to one
    // save.
    const eng::CommitUnit unit(store);
    if (current < target) store.SetInt(keys.CurrentQuantity, ++current);
    if (current >= target) {
        store.SetInt(keys.isCompleted, 1);
        // The upper bound is INT_MAX - 1 so that adding one cannot overflow.
        const int done = ReadInRange(store, DotSystemKeys::TotalCompleted, 0, INT_MAX - 1, 0, 0, kOwner);
        store.SetInt(DotSystemKeys::TotalCompleted, done + 1);
    }
}

// Today's target and TotalCompleted are left as they are; only this mission's progress and
// completed flag go back.
void CountingTask::ResetValues() {
    eng::SettingsStore& store = GetEngine().Settings();
    const MissionKeys keys = MissionKeysFor(CustomTypeName(type));
    const eng::CommitUnit unit(store);
    store.SetInt(keys.CurrentQuantity, 0);
    store.SetInt(keys.isCompleted, 0);
}

// Reads the saved target, so that must be written before this runs or the text shows an old
// number.
void CountingTask::SetDiscription() {
    const MissionKeys keys = MissionKeysFor(CustomTypeName(type));
    taskDiscription = Text(ReadSaved(GetEngine().Settings(), keys.quantityToGiven, savedrange::Count));
}

std::shared_ptr<DailyRewardSystem_Scriptable_Base> MakeTask(const std::string& kindName,
                                                            eng::Engine& engine) {
    using Factory = std::shared_ptr<DailyRewardSystem_Scriptable_Base> (*)(eng::Engine&);
    // A new mission class needs a row here, or FromJson skips its pool entries. Names must match
    // exactly, including case.
    static const std::pair<const char*, Factory> kKinds[] = {
        {"Task_Compass", &Make<Task_Compass>},
        {"Task_Magnifier", &Make<Task_Magnifier>},
        {"Task_CollectItems", &Make<Task_CollectItems>},
        {"Task_Watch_Rewarded_Ad", &Make<Task_Watch_Rewarded_Ad>},
        {"Task_PlaySpecialMode", &Make<Task_PlaySpecialMode>},
        {"Task_PlayHardMode", &Make<Task_PlayHardMode>},
        {"Task_Timer", &Make<Task_Timer>},
        {"Task_Scriptable_Object", &Make<Task_Scriptable_Object>},
    };
    for (const auto& [name, make] : kKinds)
        if (kindName == name) return make(engine);
    return nullptr;
}

std::shared_ptr<Daily_Task_Describer_Scriptable> Daily_Task_Describer_Scriptable::Load(
    eng::Engine& engine, const std::string& path) {
    const auto asset = engine.GetResources().LoadNow(path);
    if (!asset || !asset->ok || !asset->isJson) {
        eng::LogWarn("{}: '{}' unreadable ({}); no missions today", kOwner, path,
                     asset && !asset->error.empty() ? asset->error : "not JSON");
        return std::make_shared<Daily_Task_Describer_Scriptable>();
    }
    return FromJson(engine, asset->json);
}

std::shared_ptr<Daily_Task_Describer_Scriptable> Daily_Task_Describer_Scriptable::FromJson(
    eng::Engine& engine, const nlohmann::json& doc) {
    auto describer = std::make_shared<Daily_Task_Describer_Scriptable>();
    // A value of 0 becomes 1, and one above kCustomTypeCount is cut to it, since the pool holds at
    // most one mission per type.
    describer->totalTaskToShown = std::clamp(eng::Get(doc, "totalTaskToShown", 4), 1, kCustomTypeCount);
    const nlohmann::json* pool = eng::Field(doc, "AllTasks");
    if (!pool || !pool->is_array()) {
        eng::LogWarn("{}: the data has no \"AllTasks\" list; no missions today", kOwner);
        return describer;
    }
    // The index i counts file entries and serves the log only. Once an entry is skipped, later
    // missions sit at lower positions in AllTasks than in the file.
    for (size_t i = 0; i < pool->size(); ++i) {
        const nlohmann::json& entry = (*pool)[i];
        const std::string kind = eng::Get(entry, "task", "");
        const std::string typeName = eng::Get(entry, "type", "");
        auto task = MakeTask(kind, engine);
        const std::optional<CustomType> type = CustomTypeFromName(typeName);
        if (!task || !type) {
            eng::LogWarn("{}: pool entry {} ('{}', type '{}') is no mission; skipped", kOwner, i, kind,
                         typeName);
            continue;
        }
        // Compares with accepted missions only, so a type whose first entry is dropped for its
        // MaxNumber stays free for a later entry.
        const bool taken = std::any_of(describer->AllTasks.begin(), describer->AllTasks.end(),
                                       [&](const auto& t) { return t->type == *type; });
        if (taken) {
            eng::LogWarn("{}: pool entry {} repeats the type '{}', whose keys the first one owns; skipped",
                         kOwner, i, typeName);
            continue;
        }
        task->type = *type;
        task->MaxNumber = eng::Get(entry, "MaxNumber", 0);
        // A missing MaxNumber reads 0 and is dropped here too. The lowest accepted value, 2,
        // leaves 1 as the only target.
        if (task->MaxNumber < 2) {
            eng::LogWarn("{}: pool entry {} has MaxNumber {}; no target below it to draw; skipped", kOwner, i,
                         task->MaxNumber);
            continue;
        }
        task->taskDiscription = eng::Get(entry, "taskDiscription", "");
        describer->AllTasks.push_back(std::move(task));
    }
    return describer;
}

// With totalTaskToShown 4 and three accepted missions this gives 3; with an empty pool, 0.
int Daily_Task_Describer_Scriptable::RowCount() const {
    return std::min(totalTaskToShown, static_cast<int>(AllTasks.size()));
}

}  // namespace trove
