#pragma once

#include "game/core/CountText.h"
#include "game/economy/CustomType.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace trove {

// One mission of the pool: an authored data asset. Its saved keys come from its type, so the pool
// holds at most one mission of each type.
class DailyRewardSystem_Scriptable_Base {
  public:
    explicit DailyRewardSystem_Scriptable_Base(eng::Engine& engine) : engine_(&engine) {}
    virtual ~DailyRewardSystem_Scriptable_Base() = default;
    DailyRewardSystem_Scriptable_Base(const DailyRewardSystem_Scriptable_Base&) = delete;
    DailyRewardSystem_Scriptable_Base& operator=(const DailyRewardSystem_Scriptable_Base&) = delete;

    // Exclusive upper bound of the daily target: targets are drawn from 1 .. MaxNumber - 1.
    int MaxNumber = 2;
    // The row's text, rebuilt by SetDiscription from today's target.
    std::string taskDiscription;
    CustomType type = CustomType::Compass;

    // Counts one unit of progress; a completed mission counts nothing more.
    virtual void GiveRewardonTaskCompleted() {}
    // Progress back to 0, not completed.
    virtual void ResetValues() {}
    virtual void SetDiscription() {}

    // The class name, as the data file names it.
    [[nodiscard]] virtual const char* KindName() const { return "Task_Scriptable_Object"; }

  protected:
    [[nodiscard]] eng::Engine& GetEngine() const { return *engine_; }

  private:
    eng::Engine* engine_;
};

// What the six counting kinds share: progress up to today's target, then completed once, which
// "TotalCompleted" counts.
class CountingTask : public DailyRewardSystem_Scriptable_Base {
  public:
    using DailyRewardSystem_Scriptable_Base::DailyRewardSystem_Scriptable_Base;
    void GiveRewardonTaskCompleted() override;
    void ResetValues() override;
    void SetDiscription() override;

  protected:
    // The row's text for target q.
    [[nodiscard]] virtual std::string Text(int q) const = 0;
};

#define TROVE_TASK(Name, words)                                                \
    class Name final : public CountingTask {                                   \
      public:                                                                  \
        using CountingTask::CountingTask;                                      \
        [[nodiscard]] const char* KindName() const override { return #Name; }  \
                                                                               \
      protected:                                                               \
        [[nodiscard]] std::string Text(int q) const override { return words; } \
    };

// "Use q Compass", "Use q Magnifiers", " Collect q Items" (its leading blank is the saved look),
// "Watch q Rewarded Ads", "Play q Special Mode", "Play q Hard Mode", "Use q Timer"; a target of
// one reads "Use 1 Magnifier", " Collect 1 Item", "Watch 1 Rewarded Ad".
TROVE_TASK(Task_Compass, "Use " + std::to_string(q) + " Compass")
TROVE_TASK(Task_Magnifier, "Use " + Counted(q, "Magnifier", "Magnifiers"))
TROVE_TASK(Task_CollectItems, " Collect " + Counted(q, "Item", "Items"))
TROVE_TASK(Task_Watch_Rewarded_Ad, "Watch " + Counted(q, "Rewarded Ad", "Rewarded Ads"))
TROVE_TASK(Task_PlaySpecialMode, "Play " + std::to_string(q) + " Special Mode")
TROVE_TASK(Task_PlayHardMode, "Play " + std::to_string(q) + " Hard Mode")
TROVE_TASK(Task_Timer, "Use " + std::to_string(q) + " Timer")

#undef TROVE_TASK

// A mission that counts nothing and keeps its authored text.
class Task_Scriptable_Object final : public DailyRewardSystem_Scriptable_Base {
  public:
    using DailyRewardSystem_Scriptable_Base::DailyRewardSystem_Scriptable_Base;
};

// A mission of the named class ("Task_Compass", ...); null for an unknown name.
[[nodiscard]] std::shared_ptr<DailyRewardSystem_Scriptable_Base> MakeTask(const std::string& kindName,
                                                                          eng::Engine& engine);

// The missions' data asset: the pool and today's missions. Read from assets/config/missions.json:
//   {"totalTaskToShown": 4,
//    "AllTasks": [{"task": "Task_Compass", "type": "Compass", "MaxNumber": 4}, ...]}
class Daily_Task_Describer_Scriptable {
  public:
    static constexpr const char* kPath = "config/missions.json";

    // Rows a day shows; today's missions are restored from exactly this many saved indices.
    int totalTaskToShown = 4;
    // Today's missions in row order.
    std::vector<std::shared_ptr<DailyRewardSystem_Scriptable_Base>> dailyTasks;
    // The pool.
    std::vector<std::shared_ptr<DailyRewardSystem_Scriptable_Base>> AllTasks;
    // Pool indices of today's missions, one per row.
    std::vector<int> currentTaskNumbers;

    // A pool entry with an unknown class or type, a type already in the pool, or a MaxNumber below
    // 2 (no target could be drawn) is skipped with one log line. A pool smaller than
    // totalTaskToShown shows as many rows as it has. An unreadable file gives an empty pool.
    [[nodiscard]] static std::shared_ptr<Daily_Task_Describer_Scriptable> Load(
        eng::Engine& engine, const std::string& path = kPath);
    [[nodiscard]] static std::shared_ptr<Daily_Task_Describer_Scriptable> FromJson(eng::Engine& engine,
                                                                                   const nlohmann::json& doc);

    // The rows a day shows: totalTaskToShown, or fewer when the pool is smaller.
    [[nodiscard]] int RowCount() const;
};

}  // namespace trove
