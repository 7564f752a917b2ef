#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/tween/Tween.h"
#include "game/core/Prefab.h"
#include "game/economy/CustomType.h"
#include "game/economy/DailyTasks.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace eng

namespace trove {

class Chest;
class ChestStore_ScriptableObject;
class DailyTaskDefinerSc;

// The daily missions: draws four missions a day, restores them across restarts, builds their rows,
// counts play's progress reports, fills the main bar one step per claim and pays its two chests
// (the first past 45 %, the second when full). Lives on an object that is always active, so play
// counts from the first frame; the rows hang under the missions tab's list.
class DailyRewardManager final : public eng::Component {
    TROVE_COMPONENT(DailyRewardManager)

  public:
    // The one the game's progress reports go to (the game manager's), or null.
    [[nodiscard]] static DailyRewardManager* Live();

    std::shared_ptr<Daily_Task_Describer_Scriptable> _Task_Describer;
    // Today's missions in row order, filled when the rows are built.
    std::vector<std::shared_ptr<DailyRewardSystem_Scriptable_Base>> _Task;
    // The rows, in the same order.
    std::vector<eng::Handle<DailyTaskDefinerSc>> TaskDefinerText;
    // A row: its root gets a DailyTaskDefinerSc with its parts set.
    Prefab taskDefinerPrefab;
    eng::Handle<eng::GameObject> TaskDefinerSpawnPos;
    eng::Handle<DailyTaskDefinerSc> textfield;
    // Canvas units between the tops of two rows.
    float rowPitch = 170.f;
    // The first and the second bar chest.
    std::array<std::shared_ptr<Chest>, 2> chests;
    eng::Handle<ChestStore_ScriptableObject> ChestStore;
    // The main bar (a filled image, 0..1) and the fill each claimed mission adds.
    eng::Handle<eng::ui::Image> BarFiller;
    float numbertofillamount = 0.25f;
    std::array<eng::Handle<eng::ui::Button>, 2> chestButtons;
    std::array<eng::Handle<eng::GameObject>, 2> _Open_chestButtons;
    // Where the claim animation flies to.
    eng::Handle<eng::GameObject> hatposFinalTransforn;

    // The screens GoNow leads to; set by the scene. A missing one is skipped.
    std::function<void()> openLevelSelection;
    std::function<void()> openChallengePanel;
    std::function<void()> switchToSpecial;
    std::function<void()> switchToHard;
    // Fired after every change the missions dot reads.
    eng::Signal<> DotChanged;

    // When it starts and each time the missions tab is shown: draws today's missions if none are
    // drawn, then restores them and builds the rows.
    void StartupData();
    void InitializedData();
    void SetupData();
    void TaskCompletionCheck();

    // Play's progress reports, one per kind; a kind not drawn today is ignored.
    void Use_Compass();
    void Use_Magnifier();
    void Collect_Item();
    void Watch_RewardedAds();
    void Special_Chalange();
    void Hard_Chalange();
    void Use_Timer();
    void Progress(CustomType kind);

    // Claims row `row`'s mission: the claim, its mark and any bar chest it earns save as one
    // unit. False (nothing written) unless the mission is completed and not yet claimed.
    bool Claim(int row);
    // Tweens the bar to numbertofillamount x "TotalClaimed" over 0.3 s, then pays the chests.
    void FillMainBar();
    void GiveChestOnFillMainBar();
    // Shows bar chest `num` by its state: locked, pressable, or opened.
    void ChestChest(int num);
    // Opens bar chest `chestNum` (0 or 1) once it is earned: on the chest opening screen.
    void SelectChest(int chestNum);
    // A new day: today's missions go, new ones are drawn, every counter and both chests go back to 0.
    void ResetMissions();
    void GoNow();
    void GoNow(CustomType kind);

    // "Chest1" or "Chest2" as read: 0, 1 or 2 (anything else reads 0, logged).
    [[nodiscard]] int BarChestState(int num) const;
    // The bar's fill for the saved claims, 0..1.
    [[nodiscard]] float TargetFill() const;
    // The seconds the bar takes to fill.
    static constexpr float kBarSeconds = 0.3f;
    // A bar chest is earned above these fills.
    static constexpr float kFirstChestFill = 0.45f;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // True when the saved draw names RowCount distinct pool indices.
    [[nodiscard]] bool SavedDrawReads() const;
    void DrawMissions();
    void BuildRows();
    void DestroyRows();
    void MoveOldSlotCountdowns();

    eng::TweenRef barTween_;
    bool started_ = false;
};

}  // namespace trove
