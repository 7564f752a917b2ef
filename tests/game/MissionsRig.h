/*
 * Wires a chest store, a mission manager and a day watcher into one scene, and gives tests short
 * ways to read saved mission state and push progress. Construction and Relaunch both end in Open,
 * which builds new objects and repoints the raw pointers. Component pointers a test copied before
 * a relaunch must therefore be fetched again, while the pool and the saved settings carry over.
 */
#pragma once

// The daily missions and the chest slots on a real engine with a manual clock and an in-memory
// store that outlives relaunches (TimersRig), built the way the home screen builds them but
// without pictures: rows and chest pictures are bare objects.

#include "TimersRig.h"

#include "engine/ui/UiFactory.h"
#include "game/core/SavedKeys.h"
#include "game/economy/Chest.h"
#include "game/economy/ChestManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/DailyTaskDefinerSc.h"
#include "game/economy/DateCalculator.h"
#include "game/economy/Reward.h"
#include "game/economy/RewardCatalog.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace missions_rig {

// Every kind once; MaxNumber 4 draws targets 1..3, the collect mission 1..9.
inline nlohmann::json Pool(int rows = 4) {
    // rows changes only totalTaskToShown; the seven entries stay. The JSON library turns a braced
    // list of pairs that start with a string into an object and other lists into arrays, so
    // AllTasks becomes an array of seven objects.
    return {{"totalTaskToShown", rows},
            {"AllTasks",
             {{{"task", "Task_Compass"}, {"type", "Compass"}, {"MaxNumber", 4}},
              {{"task", "Task_Magnifier"}, {"type", "Magnifier"}, {"MaxNumber", 4}},
              {{"task", "Task_CollectItems"}, {"type", "CollectThings"}, {"MaxNumber", 10}},
              {{"task", "Task_Watch_Rewarded_Ad"}, {"type", "WatchAds"}, {"MaxNumber", 4}},
              {{"task", "Task_PlaySpecialMode"}, {"type", "SpecialChalange"}, {"MaxNumber", 4}},
              {{"task", "Task_PlayHardMode"}, {"type", "HardChalange"}, {"MaxNumber", 4}},
              {{"task", "Task_Timer"}, {"type", "Time"}, {"MaxNumber", 4}}}}};
}

struct Missions {
    explicit Missions(nlohmann::json pool = Pool(),
                      int64_t utc = timers_rig::kChristmasUtc + 10 * timers_rig::kHour)
        : pool_(std::move(pool)), r(utc) {
        Open();
    }

    // Ends the app and starts it again on the same store.
    void Relaunch() {
        // This has to come first, since Open builds into whatever scene r holds at that moment.
        r.Relaunch();
        Open();
    }
    void Frames(int n) { r.Frames(n); }
    // Counts 60 frames to the second; the extra frame makes up for the cut fraction, so 0.5 gives
    // 31 frames.
    void Seconds(float s) { r.Frames(static_cast<int>(s * 60.f) + 1); }

    [[nodiscard]] int Int(const std::string& key, int def = 0) const { return r.settings.GetInt(key, def); }
    // Keys follow the mission's kind, not its row number, so the same row can map to other keys
    // once missions are drawn anew.
    [[nodiscard]] trove::MissionKeys Keys(int row) const {
        return trove::MissionKeysFor(trove::CustomTypeName(m->_Task.at(static_cast<size_t>(row))->type));
    }
    [[nodiscard]] trove::DailyTaskDefinerSc* Row(int row) const {
        return m->TaskDefinerText.at(static_cast<size_t>(row)).Resolve();
    }
    // Reports progress on row `row`'s kind until it is completed.
    void Complete(int row) {
        // Completion is read from the saved flag, not from the manager. The limit of 40 calls
        // keeps a mission that never completes from hanging the test.
        const auto type = m->_Task.at(static_cast<size_t>(row))->type;
        for (int i = 0; i < 40 && Int(Keys(row).isCompleted) == 0; ++i) m->Progress(type);
    }

    nlohmann::json pool_;
    timers_rig::Rig r;
    // These point at components of the current scene and are replaced by each Open.
    trove::DailyRewardManager* m = nullptr;
    trove::ChestStore_ScriptableObject* store = nullptr;
    trove::DateCalculator* days = nullptr;
    std::shared_ptr<trove::Chest> barChest;

  private:
    // Fills in the fields of the store and manager before the closing frame lets the scene run on
    // them.
    void Open() {
        eng::Scene& scene = *r.scene;
        eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "Canvas");
        store = &r.Add<trove::ChestStore_ScriptableObject>("ChestStore");
        barChest = trove::MakeChest("silver");
        barChest->id = "Bar";
        auto coins = trove::MakeReward(trove::Reward::Kind::Coins, *r.engine);
        coins->quantity = 5;
        barChest->quantityOfReward = {coins};
        store->knownChests = {barChest};
        m = &r.Add<trove::DailyRewardManager>("DailyRewardManager");
        m->_Task_Describer = trove::Daily_Task_Describer_Scriptable::FromJson(*r.engine, pool_);
        // Both slots hold the very chest the store knows, so a change made through one shows in
        // the other.
        m->chests = {barChest, barChest};
        m->ChestStore = store;
        eng::GameObject& list = scene.CreateObject("MissionList");
        list.SetParent(&canvas);
        eng::ui::RectOf(list);
        m->TaskDefinerSpawnPos = &list;
        m->taskDefinerPrefab = [](eng::GameObject& root) { root.AddComponent<trove::DailyTaskDefinerSc>(); };
        days = &r.Add<trove::DateCalculator>("DateCalculator");
        // The lambda reads m through this when the day changes, so the rig must stay at its
        // address while the scene lives. Subscribing before the first frame lets a day change
        // raised in that frame reach the missions too.
        days->DayChanged.Add([this] {
            if (m) m->ResetMissions();
        });
        r.Frames(1);
    }
};

}  // namespace missions_rig
