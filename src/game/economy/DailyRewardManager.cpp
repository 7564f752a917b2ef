/*
 * Runs the daily missions from the draw to the bar's two chests, with the settings holding the
 * day's state. On start, old countdowns are moved, missions are drawn if the day has none, and
 * SetupData loads them into rows. Game events reach a mission through Progress,
 * TaskCompletionCheck turns the saved marks into row looks, and Claim raises the count that fills
 * the bar. When the fill ends, GiveChestOnFillMainBar enables the earned chests, and SelectChest
 * opens them. ResetMissions wipes the day and draws the next. Mission keys are built from the
 * kind's name, not from the row.
 */
#include "game/economy/DailyRewardManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/platform/Random.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameManager.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/economy/Chest.h"
#include "game/economy/DailyTaskDefinerSc.h"
#include "game/economy/SavedRange.h"
#include "game/economy/TimerManagerForSlots.h"

#include <algorithm>
#include <climits>

namespace trove {

namespace {

const std::string& BarChestKey(int num) {
    return num == 0 ? DailyMissionKeys::Chest1 : DailyMissionKeys::Chest2;
}

// Calling an empty std::function throws, so a hook that was not joined is skipped.
void Call(const std::function<void()>& fn) {
    if (fn) fn();
}

}  // namespace

DailyRewardManager* DailyRewardManager::Live() {
    GameManager* gm = GameManager::instance;
    return gm ? gm->DailyRewardManager_.Resolve() : nullptr;
}

void DailyRewardManager::Awake() {
    if (!_Task_Describer) _Task_Describer = Daily_Task_Describer_Scriptable::Load(GetEngine());
}

void DailyRewardManager::Start() {
    started_ = true;
    // The old countdowns must move first: a new draw in StartupData writes 0 to both bar chest
    // keys and would overwrite them.
    MoveOldSlotCountdowns();
    StartupData();
}

void DailyRewardManager::OnDestroy() {
    barTween_.Kill();
}

void DailyRewardManager::MoveOldSlotCountdowns() {
    // Older saves kept slot countdowns under "Chest1" and "Chest2", which are the bar chests here.
    for (int id : {1, 2}) MoveLegacySlotCountdown(GetEngine(), id);
}

// --- Today's draw ----------------------------------------------------------------------------------

void DailyRewardManager::StartupData() {
    if (!_Task_Describer) return;
    eng::SettingsStore& store = GetEngine().Settings();
    // A set flag means the day is already drawn: DrawMissions sets it to 1 and ResetMissions puts
    // it back to 0.
    if (!ReadSavedFlag(store, DailyMissionKeys::CanInitializeData)) {
        InitializedData();
    } else if (!SavedDrawReads()) {
        // A broken draw is drawn afresh; the bar and its chests keep what the day has paid.
        eng::LogWarn("DailyRewardManager: today's saved missions do not read; a fresh draw keeps the bar");
        const eng::CommitUnit unit(store);
        // DestroyRows also empties _Task, which makes SetupData build the rows again for the new
        // draw.
        DestroyRows();
        DrawMissions();
    }
    SetupData();
    DotChanged.Invoke();
}

// True when each row has a saved index into the pool and no two rows share one. Saved as 4, 1, 4,
// the third row fails, and StartupData draws again.
bool DailyRewardManager::SavedDrawReads() const {
    const eng::SettingsStore& store = GetEngine().Settings();
    const int pool = static_cast<int>(_Task_Describer->AllTasks.size());
    std::vector<int> seen;
    for (int i = 0; i < _Task_Describer->RowCount(); ++i) {
        const std::string key = savedkeys::RandomizedNum(i);
        const int r = ReadInRange(store, key, 0, pool - 1, -1, -1, TypeName());
        if (r < 0) {
            if (!store.HasKey(key)) eng::LogWarn("{}: \"{}\" is missing", TypeName(), key);
            return false;
        }
        if (std::find(seen.begin(), seen.end(), r) != seen.end()) {
            eng::LogWarn("{}: \"{}\" = {} repeats another row's mission", TypeName(), key, r);
            return false;
        }
        seen.push_back(r);
    }
    return true;
}

void DailyRewardManager::InitializedData() {
    eng::SettingsStore& store = GetEngine().Settings();
    if (!_Task_Describer || ReadSavedFlag(store, DailyMissionKeys::CanInitializeData)) return;
    const eng::CommitUnit unit(store);
    DrawMissions();
    // These resets belong to a new day only; the repair in StartupData calls DrawMissions directly
    // and so leaves the bar chests alone.
    store.SetInt(DotSystemKeys::TotalCompleted, 0);
    store.SetInt(DailyMissionKeys::Chest1, 0);
    store.SetInt(DailyMissionKeys::Chest2, 0);
}

void DailyRewardManager::DrawMissions() {
    eng::SettingsStore& store = GetEngine().Settings();
    eng::Random& random = GetEngine().GetRandom();
    Daily_Task_Describer_Scriptable& d = *_Task_Describer;
    const int rows = d.RowCount();
    const int pool = static_cast<int>(d.AllTasks.size());
    if (rows < d.totalTaskToShown)
        eng::LogWarn("{}: the pool holds {} missions; {} rows today", TypeName(), pool, rows);
    d.currentTaskNumbers.clear();
    d.dailyTasks.clear();
    store.SetInt(DailyMissionKeys::CanInitializeData, 1);
    // Repeated numbers are thrown away until each row has its own. This ends only while rows is no
    // larger than the pool.
    while (static_cast<int>(d.currentTaskNumbers.size()) < rows) {
        const int r = random.Range(0, pool);
        if (std::find(d.currentTaskNumbers.begin(), d.currentTaskNumbers.end(), r) !=
            d.currentTaskNumbers.end())
            continue;
        // The list's size before the push is the row number, so the first draw is saved for row 0;
        // the push must come after.
        store.SetInt(savedkeys::RandomizedNum(static_cast<int>(d.currentTaskNumbers.size())), r);
        d.currentTaskNumbers.push_back(r);
        d.dailyTasks.push_back(d.AllTasks[static_cast<size_t>(r)]);
    }
    for (const auto& task : d.dailyTasks) {
        const MissionKeys keys = MissionKeysFor(CustomTypeName(task->type));
        // The upper bound is left out: a MaxNumber of 5 draws 1 to 4, the same range SetupData
        // accepts.
        store.SetInt(keys.quantityToGiven, random.Range(1, task->MaxNumber));
        store.SetInt(keys.Claimed, 0);
        task->ResetValues();
        task->SetDiscription();
    }
}

void DailyRewardManager::SetupData() {
    if (!_Task_Describer) return;
    eng::SettingsStore& store = GetEngine().Settings();
    Daily_Task_Describer_Scriptable& d = *_Task_Describer;
    const int rows = d.RowCount();
    const int pool = static_cast<int>(d.AllTasks.size());
    d.currentTaskNumbers.assign(static_cast<size_t>(rows), 0);
    d.dailyTasks.assign(static_cast<size_t>(rows), nullptr);
    for (int i = 0; i < rows; ++i) {
        const int r =
            ReadSaved(store, savedkeys::RandomizedNum(i), savedrange::IndexInto(pool, "mission index"));
        d.currentTaskNumbers[static_cast<size_t>(i)] = r;
        d.dailyTasks[static_cast<size_t>(i)] = d.AllTasks[static_cast<size_t>(r)];
    }
    // A target outside what the pool draws is drawn again, with the mission's progress restarted.
    for (const auto& task : d.dailyTasks) {
        const MissionKeys keys = MissionKeysFor(CustomTypeName(task->type));
        // Valid targets start at 1, so 0 can stand for a missing or unusable one.
        if (ReadInRange(store, keys.quantityToGiven, 1, task->MaxNumber - 1, 0, 0, TypeName()) == 0) {
            const eng::CommitUnit unit(store);
            store.SetInt(keys.quantityToGiven, GetEngine().GetRandom().Range(1, task->MaxNumber));
            task->ResetValues();
        }
    }
    if (_Task.size() < d.dailyTasks.size()) BuildRows();
    ChestChest(0);
    ChestChest(1);
    TaskCompletionCheck();
}

void DailyRewardManager::BuildRows() {
    DestroyRows();
    eng::GameObject* parent = TaskDefinerSpawnPos.Resolve();
    if (!parent) eng::LogWarn("{}: no row parent; the missions count without rows", TypeName());
    const auto& daily = _Task_Describer->dailyTasks;
    for (size_t i = 0; i < daily.size(); ++i) {
        const auto& task = daily[i];
        // _Task is filled even without a parent, because Progress and Claim work from it and not
        // from the rows on screen.
        _Task.push_back(task);
        task->SetDiscription();
        if (!parent) continue;
        eng::GameObject& row =
            Instantiate(GetScene(), taskDefinerPrefab, "Mission" + std::to_string(i), parent);
        eng::ui::RectTransform& rect = eng::ui::RectOf(row);
        rect.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        // With a pitch of 100 the rows lie at -50, -150 and -250 from the parent's top edge.
        rect.anchoredPosition = {0.f, -rowPitch * (static_cast<float>(i) + 0.5f)};
        row.SetActive(true);
        DailyTaskDefinerSc* definer = row.GetComponent<DailyTaskDefinerSc>();
        if (!definer) definer = &row.AddComponent<DailyTaskDefinerSc>();
        if (eng::ui::Text* text = definer->descriptionText.Resolve()) text->SetText(task->taskDiscription);
        definer->dailyRewardManager = this;
        definer->DefinerNumber = static_cast<int>(i);
        definer->taskType = task->type;
        TaskDefinerText.emplace_back(definer);
        textfield = definer;
    }
    // Each mission fills an equal share of the bar, 0.25 with four of them. An empty list is
    // skipped, as it would divide by zero.
    if (!_Task.empty()) numbertofillamount = 1.f / static_cast<float>(_Task.size());
}

void DailyRewardManager::DestroyRows() {
    for (const auto& row : TaskDefinerText)
        if (DailyTaskDefinerSc* r = row.Resolve()) r->GetScene().Destroy(r->GetGameObject());
    TaskDefinerText.clear();
    _Task.clear();
}

void DailyRewardManager::TaskCompletionCheck() {
    eng::SettingsStore& store = GetEngine().Settings();
    bool anyClaimed = false;
    for (size_t i = 0; i < _Task.size(); ++i) {
        const MissionKeys keys = MissionKeysFor(CustomTypeName(_Task[i]->type));
        // A target of at least 1 and the cap on current keep the row readable: 7 done of 5 shows
        // as 5 of 5.
        const int target = std::max(1, ReadSaved(store, keys.quantityToGiven, savedrange::Count.Missing(1)));
        const int current = std::min(ReadSaved(store, keys.CurrentQuantity, savedrange::Count), target);
        DailyTaskDefinerSc* row = i < TaskDefinerText.size() ? TaskDefinerText[i].Resolve() : nullptr;
        using Look = DailyTaskDefinerSc::Look;
        Look look = Look::Go;
        // Claimed is tested first because Claim leaves the isCompleted mark as it is.
        if (ReadSavedFlag(store, keys.Claimed)) {
            look = Look::Claimed;
            anyClaimed = true;
        } else if (ReadSavedFlag(store, keys.isCompleted)) {
            look = Look::Claim;
        }
        // A row that reports Claiming is left alone unless the new look is Claimed, so a refresh
        // does not put Go or Claim back over it.
        if (row && !(look != Look::Claimed && row->Claiming())) row->Show(look, current, target);
    }
    if (anyClaimed) FillMainBar();
    DotChanged.Invoke();
}

// --- Progress --------------------------------------------------------------------------------------

void DailyRewardManager::Progress(CustomType kind) {
    // The loop runs over a copy, so it stays valid and the tasks stay alive if a call inside
    // rebuilds _Task.
    for (const auto& task : std::vector(_Task)) {
        if (task->type != kind) continue;
        task->GiveRewardonTaskCompleted();
        TaskCompletionCheck();
    }
}

void DailyRewardManager::Use_Compass() {
    Progress(CustomType::Compass);
}
void DailyRewardManager::Use_Magnifier() {
    Progress(CustomType::Magnifier);
}
void DailyRewardManager::Collect_Item() {
    Progress(CustomType::CollectThings);
}
void DailyRewardManager::Watch_RewardedAds() {
    Progress(CustomType::WatchAds);
}
void DailyRewardManager::Special_Chalange() {
    Progress(CustomType::SpecialChalange);
}
void DailyRewardManager::Hard_Chalange() {
    Progress(CustomType::HardChalange);
}
void DailyRewardManager::Use_Timer() {
    Progress(CustomType::Time);
}

// --- Claims and the bar ----------------------------------------------------------------------------

bool DailyRewardManager::Claim(int row) {
    // Returns true only when the claim was newly saved; a row out of range, unfinished or already
    // claimed changes nothing.
    if (row < 0 || static_cast<size_t>(row) >= _Task.size()) return false;
    eng::SettingsStore& store = GetEngine().Settings();
    const MissionKeys keys = MissionKeysFor(CustomTypeName(_Task[static_cast<size_t>(row)]->type));
    if (ReadSavedFlag(store, keys.Claimed) || !ReadSavedFlag(store, keys.isCompleted)) {
        eng::LogInfo("{}: row {} has nothing to claim", TypeName(), row);
        return false;
    }
    // Claims already made today, as the rows' marks tell it, for a count that does not read.
    int marked = 0;
    for (const auto& task : _Task)
        marked += ReadSavedFlag(store, MissionKeysFor(CustomTypeName(task->type)).Claimed) ? 1 : 0;
    const int rows = static_cast<int>(_Task.size());
    // A missing count starts at 0; one outside 0 to rows is replaced by the marks counted above,
    // which do not yet include this claim.
    const int claimed = ReadInRange(store, DotSystemKeys::TotalClaimed, 0, rows, 0, marked, TypeName());
    const int now = std::min(claimed + 1, rows);
    // With four missions and one claimed before, now is 2 and the fill 0.5.
    const float fill = std::min(1.f, numbertofillamount * static_cast<float>(now));

    // The unit stays open until the return, so the count, the mark and an earned chest are saved
    // together.
    const eng::CommitUnit unit(store);
    store.SetInt(DotSystemKeys::TotalClaimed, now);
    store.SetInt(keys.Claimed, 1);
    // The chest a claim earns is saved with it; the bar shows it once it has filled.
    if (fill > kFirstChestFill && BarChestState(0) != 2) store.SetInt(DailyMissionKeys::Chest1, 1);
    // The small tolerance allows for shares like 1/3 that may add up to slightly less than 1.
    // State 2, opened, is not set back to 1, or the chest could be opened twice.
    if (fill >= 1.f - 1e-4f && BarChestState(1) != 2) store.SetInt(DailyMissionKeys::Chest2, 1);
    eng::LogInfo("{}: claimed {} ({} of {})", TypeName(),
                 CustomTypeName(_Task[static_cast<size_t>(row)]->type), now, rows);
    return true;
}

float DailyRewardManager::TargetFill() const {
    const int rows = static_cast<int>(_Task.size());
    const int claimed = ReadInRange(GetEngine().Settings(), DotSystemKeys::TotalClaimed, 0, std::max(rows, 0),
                                    0, 0, TypeName());
    return std::clamp(numbertofillamount * static_cast<float>(claimed), 0.f, 1.f);
}

void DailyRewardManager::FillMainBar() {
    eng::ui::Image* bar = BarFiller.Resolve();
    // Without a bar there is no fill to wait for, so the chests are given at once.
    if (!bar) {
        GiveChestOnFillMainBar();
        return;
    }
    barTween_.Kill();
    barTween_ = eng::tween::Fill(*bar, TargetFill(), kBarSeconds)
                    .SetEase(eng::Ease::OutQuad)
                    .OnComplete([self = eng::Handle<DailyRewardManager>(this)] {
                        // The manager may be gone when the fill ends; the handle then resolves to
                        // null.
                        if (DailyRewardManager* m = self.Resolve()) m->GiveChestOnFillMainBar();
                    });
}

void DailyRewardManager::GiveChestOnFillMainBar() {
    eng::SettingsStore& store = GetEngine().Settings();
    const eng::ui::Image* bar = BarFiller.Resolve();
    // Goes by what the bar shows, so a chest button does not light up ahead of the fill.
    const float fill = bar ? bar->fillAmount : TargetFill();
    const eng::CommitUnit unit(store);
    if (fill > kFirstChestFill) {
        if (BarChestState(0) != 2) store.SetInt(DailyMissionKeys::Chest1, 1);
        ChestChest(0);
    }
    if (fill >= 1.f - 1e-4f) {
        if (BarChestState(1) != 2) store.SetInt(DailyMissionKeys::Chest2, 1);
        ChestChest(1);
    }
}

// 0 is not earned, 1 earned and ready, 2 opened; a missing or unreadable value counts as not
// earned.
int DailyRewardManager::BarChestState(int num) const {
    return ReadInRange(GetEngine().Settings(), BarChestKey(num), 0, 2, 0, 0, TypeName());
}

void DailyRewardManager::ChestChest(int num) {
    if (num < 0 || num > 1) return;
    const int state = BarChestState(num);
    eng::ui::Button* button = chestButtons[static_cast<size_t>(num)].Resolve();
    eng::GameObject* opened = _Open_chestButtons[static_cast<size_t>(num)].Resolve();
    if (button) {
        // State 0 shows the button but locks it, 1 unlocks it, and 2 hides it and shows the opened
        // object instead.
        button->GetGameObject().SetActive(state != 2);
        button->SetInteractable(state == 1);
    }
    if (opened) opened->SetActive(state == 2);
}

void DailyRewardManager::SelectChest(int chestNum) {
    if (chestNum < 0 || chestNum > 1) return;
    // Only an earned chest opens, and only once.
    if (BarChestState(chestNum) != 1) {
        eng::LogInfo("{}: bar chest {} is not ready to open", TypeName(), chestNum + 1);
        return;
    }
    const std::shared_ptr<Chest>& chest = chests[static_cast<size_t>(chestNum)];
    ChestStore_ScriptableObject* store = ChestStore.Resolve();
    // Checked before the state is written, so a chest that cannot be shown stays at 1 and can be
    // tried later.
    if (!chest || !store) {
        eng::LogWarn("{}: bar chest {} has no chest or no chest store; it stays closed", TypeName(),
                     chestNum + 1);
        return;
    }
    {
        eng::SettingsStore& settings = GetEngine().Settings();
        // The opened mark and the opening share one unit, so that the save does not keep a ready
        // mark for a chest already opened.
        const eng::CommitUnit unit(settings);
        settings.SetInt(BarChestKey(chestNum), 2);
        store->Open(chest);
    }
    ChestChest(chestNum);
}

// --- A new day -------------------------------------------------------------------------------------

void DailyRewardManager::ResetMissions() {
    if (!_Task_Describer) return;
    eng::SettingsStore& store = GetEngine().Settings();
    {
        const eng::CommitUnit unit(store);
        // Must come before InitializedData, which returns at once while the flag is set.
        store.SetInt(DailyMissionKeys::CanInitializeData, 0);
        // Every kind of the pool, not only the rows on screen: a day whose rows were never built
        // must not leave a claimed mark for the next draw.
        for (const auto& task : _Task_Describer->AllTasks) {
            const MissionKeys keys = MissionKeysFor(CustomTypeName(task->type));
            store.SetInt(keys.Claimed, 0);
            store.SetInt(keys.isCompleted, 0);
            task->ResetValues();
        }
        DestroyRows();
        store.SetInt(DotSystemKeys::TotalClaimed, 0);
        _Task_Describer->currentTaskNumbers.clear();
        InitializedData();
    }
    eng::LogInfo("{}: a new day's missions are drawn", TypeName());
    SetupData();
    ChestChest(0);
    ChestChest(1);
    // No mission is claimed yet, so TaskCompletionCheck skipped the bar; this call brings it back
    // to 0.
    FillMainBar();
    DotChanged.Invoke();
}

void DailyRewardManager::GoNow() {
    Call(openLevelSelection);
}

void DailyRewardManager::GoNow(CustomType kind) {
    // Without a default case, compilers can warn when a new kind is added and not handled here.
    switch (kind) {
        case CustomType::Compass:
        case CustomType::Magnifier:
        case CustomType::CollectThings:
        case CustomType::WatchAds:
            Call(openLevelSelection);
            return;
        case CustomType::SpecialChalange:
            Call(openChallengePanel);
            Call(switchToSpecial);
            return;
        case CustomType::HardChalange:
            Call(openChallengePanel);
            Call(switchToHard);
            return;
        case CustomType::Time:
            Call(openChallengePanel);
            return;
    }
}

}  // namespace trove
