/*
 * Keeps the chest slots: gives an earned chest a slot, counts down its unlocking and opens it.
 * RandomizeChest saves a rolled kind in "NewChest" as 1 to 3, where 0 means none, while the
 * manager works with kinds 0 to 2. When the panel is enabled, the slots are restored from the
 * settings before the waiting chest is placed. A tap starts a slot's countdown, Slot::Update marks
 * it ready at the end, and the next tap hands the chest to ChestManager::SelectChest. The settings
 * carry the state between sessions; the slot fields and the checker's count mirror it.
 */
#include "game/economy/ChestManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/platform/Random.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/economy/Chest.h"
#include "game/economy/SavedRange.h"
#include "game/economy/TimerPrefKeys.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace trove {

namespace {

void SetText(const eng::Handle<eng::ui::Text>& text, const std::string& value) {
    if (eng::ui::Text* t = text.Resolve()) t->SetText(value);
}

std::string IsStartedKey(int id) {
    return TimerPrefKeys::IsStarted + std::to_string(id);
}

}  // namespace

// --- Slot ------------------------------------------------------------------------------------------

void Slot::ShowIdle() {
    SetText(timerDisplayer, !isEquiped ? "Empty" : isReadytoUse ? "Complete" : "Tap to unlock");
}

void Slot::selectChest() {
    if (!isEquiped) return;
    if (!isReadytoUse) {
        setTime(id, time);
        // No remaining time gives -1, so the next Update is sure to write the text again.
        shownSeconds_ = -1;
        return;
    }
    // The manager is resolved before the flags change, so a slot without one stays ready and can
    // be tapped again.
    ChestManager* manager = _chestManager.Resolve();
    if (!manager) return;
    // Both flags drop before the call because SelectChest ends in ShowIdle, which reads them to
    // show "Empty".
    isReadytoUse = false;
    isEquiped = false;
    manager->SelectChest(id, chestId);
}

void Slot::continueTime() {
    setTime(id, time);
    shownSeconds_ = -1;
}

void Slot::Update() {
    if (!_Time) return;
    const eng::Platform& device = GetEngine().GetPlatform();
    const packed_time::Ticks left = _Time->GetRemainingTime(device);
    if (left.count() <= 0) {
        _Time.reset();
        eng::SettingsStore& settings = GetEngine().Settings();
        {
            // The countdown's removal and both flags belong to one unit, so the save does not end
            // up with a chest that has neither a countdown nor a ready mark.
            const eng::CommitUnit unit(settings);
            DeleteChest(id);
            settings.SetInt(savedkeys::ReadyToUse(id), 1);
            settings.SetInt(IsStartedKey(id), 0);
        }
        isReadytoUse = true;
        SetText(timerDisplayer, "Complete");
        eng::LogInfo("Slot {}: the chest is unlocked", id);
        return;
    }
    // Division drops the fraction, so 59.9 s left shows as 59, and the text is rebuilt only when
    // the whole second changes, not on each frame.
    const int64_t seconds = left.count() / packed_time::kTicksPerSecond;
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    // Over a day shows the days too, so a long countdown never reads as a short one.
    SetText(timerDisplayer,
            seconds >= 86'400 ? RemainingTimeText::Days(left) : RemainingTimeText::Hours(left));
}

// --- ChestManager ----------------------------------------------------------------------------------

void ChestManager::OnEnable() {
    newChestGiven();
}

void ChestManager::newChestGiven() {
    // The saved number is one above the kind: 3 becomes GiveChest(2), gold. The slots are checked
    // in between, because GiveChest picks by their isEquiped flags.
    const int p = ReadInRange(GetEngine().Settings(), ChestKeys::NewChest, 0, 3, 0, 0, TypeName());
    CheckAvailableChest();
    if (p > 0) GiveChest(p - 1);
}

eng::GameObject& ChestManager::MakePicture(int kind, eng::GameObject& at) {
    eng::GameObject& picture =
        Instantiate(GetScene(), chesttoSelect[static_cast<size_t>(kind)], "Chest", &at);
    eng::ui::RectTransform& rect = eng::ui::RectOf(picture);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.anchoredPosition = {0.f, 0.f};
    if (!picture.GetComponent<Chest_to_Select>()) picture.AddComponent<Chest_to_Select>().id = kind;
    picture.SetActive(true);
    return picture;
}

// Clears the slot's own keys only. The caller deletes the countdown, and CheckAvailableChest
// corrects the total once its loop is done.
void ChestManager::ClearSlot(int i) {
    eng::SettingsStore& settings = GetEngine().Settings();
    settings.SetInt(savedkeys::Slot(i), 0);
    settings.SetInt(savedkeys::SlotChest(i), 0);
    settings.SetInt(savedkeys::ReadyToUse(i), 0);
    settings.SetInt(IsStartedKey(i), 0);
}

void ChestManager::CheckAvailableChest() {
    eng::SettingsStore& settings = GetEngine().Settings();
    int equipped = 0;
    for (size_t index = 0; index < slots.size(); ++index) {
        Slot* slot = slots[index].Resolve();
        if (!slot) continue;
        const int i = static_cast<int>(index);
        if (!ReadSavedFlag(settings, savedkeys::Slot(i))) {
            slot->isEquiped = false;
            slot->isReadytoUse = false;
            slot->ShowIdle();
            continue;
        }
        // A missing kind counts as 0, copper, while one outside 0 to 2 gives -1, so the slot is
        // emptied below instead of indexing the chest lists with it.
        const int kind = ReadInRange(settings, savedkeys::SlotChest(i), 0, 2, 0, -1, TypeName());
        if (kind < 0) {
            eng::LogWarn("{}: slot {} names no chest kind; the slot is emptied", TypeName(), i);
            const eng::CommitUnit unit(settings);
            ClearSlot(i);
            slot->DeleteChest(i);
            slot->isEquiped = false;
            slot->ShowIdle();
            continue;
        }
        ++equipped;
        eng::GameObject* at = slot->chestPos.Resolve();
        // Showing the panel again keeps the picture it already has.
        if (!slot->currentChest.Resolve() && at) slot->currentChest = &MakePicture(kind, *at);
        slot->isEquiped = true;
        slot->chestId = kind;
        // A chest without a positive timer leaves the slot's time as it was, 900 s unless
        // something set it before.
        if (static_cast<size_t>(kind) < chest.size() && chest[static_cast<size_t>(kind)] &&
            chest[static_cast<size_t>(kind)]->timer > 0)
            slot->time = chest[static_cast<size_t>(kind)]->timer;
        // Ready is tested before started, so a slot with both marks shows its chest as complete
        // and loads no countdown.
        if (ReadSavedFlag(settings, savedkeys::ReadyToUse(i))) {
            slot->isReadytoUse = true;
            slot->ShowIdle();
        } else if (ReadSavedFlag(settings, IsStartedKey(i))) {
            slot->continueTime();
        } else {
            slot->ShowIdle();
        }
    }
    // The count follows the slots, whatever was saved.
    if (settings.GetInt(ChestKeys::totalEquipedSlots, 0) != equipped) {
        // A missing key reads as 0, so a first count is written without a warning; only a saved
        // number that disagrees is logged.
        if (settings.HasKey(ChestKeys::totalEquipedSlots))
            eng::LogWarn("{}: \"totalEquipedSlots\" = {} but {} slots hold a chest; corrected", TypeName(),
                         settings.GetInt(ChestKeys::totalEquipedSlots, 0), equipped);
        settings.SetInt(ChestKeys::totalEquipedSlots, equipped);
    }
    if (checker) checker->totalEquipedSlots = equipped;
}

// Puts the chest into the lowest free slot and stops there. With no slot free it changes nothing,
// so "NewChest" keeps the chest for the next time the panel is enabled.
void ChestManager::GiveChest(int kind) {
    if (kind < 0 || kind > 2) return;
    for (size_t index = 0; index < slots.size(); ++index) {
        Slot* slot = slots[index].Resolve();
        if (!slot || slot->isEquiped) continue;
        const int i = static_cast<int>(index);
        eng::SettingsStore& settings = GetEngine().Settings();
        {
            // The chest leaves "NewChest" and lands in its slot in one unit; the flight only shows it.
            const eng::CommitUnit unit(settings);
            settings.SetInt(ChestKeys::NewChest, 0);
            AddSaved(settings, ChestKeys::totalEquipedSlots, savedrange::Count, 1);
            settings.SetInt(savedkeys::Slot(i), 1);
            settings.SetInt(savedkeys::SlotChest(i), kind);
            settings.SetInt(savedkeys::ReadyToUse(i), 0);
            settings.SetInt(IsStartedKey(i), 0);
        }
        if (checker) ++checker->totalEquipedSlots;
        slotNumber = i;
        eng::LogInfo("{}: a {} chest goes into slot {}", TypeName(),
                     kind == 0   ? "copper"
                     : kind == 1 ? "silver"
                                 : "gold",
                     i);
        StartCoroutine(startSpawning(kind, i));
        return;
    }
    eng::LogInfo("{}: every slot holds a chest; the new one waits", TypeName());
}

eng::Routine ChestManager::startSpawning(int kind, int i) {
    Slot* slot = slots[static_cast<size_t>(i)].Resolve();
    eng::GameObject* from = StartSpawnPos.Resolve();
    if (!slot) co_return;
    slot->isEquiped = true;
    slot->isReadytoUse = false;
    slot->chestId = kind;
    if (static_cast<size_t>(kind) < chest.size() && chest[static_cast<size_t>(kind)] &&
        chest[static_cast<size_t>(kind)]->timer > 0)
        slot->time = chest[static_cast<size_t>(kind)]->timer;
    eng::GameObject* at = slot->chestPos.Resolve();
    if (!at) co_return;
    eng::GameObject& picture = MakePicture(kind, from ? *from : *at);
    slot->currentChest = &picture;
    slot->ShowIdle();
    // The picture may be destroyed during the wait, so a handle crosses it instead of a reference;
    // slot and position are looked up again for the same reason.
    const eng::Handle<eng::GameObject> handle(&picture);
    co_await eng::Wait(kSpawnDelay);
    eng::GameObject* p = handle.Resolve();
    slot = slots[static_cast<size_t>(i)].Resolve();
    at = slot ? slot->chestPos.Resolve() : nullptr;
    if (!p || !at) co_return;
    eng::ui::RectTransform& rect = eng::ui::RectOf(*p);
    // Changing the parent would change where the anchored position lies on screen. Reading the
    // screen position first and putting it back keeps the picture in place, and the move to {0, 0}
    // then ends at the slot's centre.
    const glm::vec2 screen = rect.ScreenPosition();
    p->SetParent(at);
    rect.SetScreenPosition(screen);
    eng::tween::AnchoredMove(rect, {0.f, 0.f}, kSpawnSeconds).SetEase(eng::Ease::OutQuad);
}

void ChestManager::SelectChest(int Slotid, int chestnum) {
    if (Slotid < 0 || static_cast<size_t>(Slotid) >= slots.size()) return;
    ChestStore_ScriptableObject* store = cheststore.Resolve();
    if (chestnum < 0 || static_cast<size_t>(chestnum) >= chest.size() ||
        !chest[static_cast<size_t>(chestnum)] || !store) {
        eng::LogWarn("{}: slot {} holds no chest to open", TypeName(), Slotid);
        return;
    }
    eng::SettingsStore& settings = GetEngine().Settings();
    {
        const eng::CommitUnit unit(settings);
        settings.SetInt(savedkeys::Slot(Slotid), 0);
        settings.SetInt(savedkeys::ReadyToUse(Slotid), 0);
        settings.SetInt(savedkeys::SlotChest(Slotid), 0);
        AddSaved(settings, ChestKeys::totalEquipedSlots, savedrange::Count, -1);
        store->Open(chest[static_cast<size_t>(chestnum)]);
    }
    if (checker) checker->totalEquipedSlots = std::max(0, checker->totalEquipedSlots - 1);
    if (Slot* slot = slots[static_cast<size_t>(Slotid)].Resolve()) {
        if (eng::GameObject* picture = slot->currentChest.Resolve()) GetScene().Destroy(*picture);
        slot->currentChest = {};
        // ShowIdle reads the flags that Slot::selectChest cleared before calling; this method does
        // not clear them itself.
        slot->ShowIdle();
    }
}

// --- RandomizeChest --------------------------------------------------------------------------------

int RandomizeChest::KindFor(float r, const ChestGiven_and_availbility_Checker& points) {
    // The shortest distance wins. With points 0.2, 0.5 and 0.9, a roll of 0.6 lies 0.4, 0.1 and
    // 0.3 away, so 2, silver, is returned.
    const float dC = std::fabs(r - points.CopperProbability);
    const float dS = std::fabs(r - points.SilverProbability);
    const float dG = std::fabs(r - points.GoldProbability);
    const float m = std::min({dC, dS, dG});
    // Exact equality is enough here: m is a copy of one of the three distances, not a fresh
    // calculation.
    if (m == dC) return 1;
    if (m == dS) return 2;
    return 3;
}

void RandomizeChest::ProbabilityCheck() {
    eng::SettingsStore& settings = GetEngine().Settings();
    if (ReadSaved(settings, ChestKeys::totalEquipedSlots, savedrange::Count) > 3) {
        eng::LogInfo("RandomizeChest: every slot holds a chest; no chest this time");
        return;
    }
    if (ReadInRange(settings, ChestKeys::NewChest, 0, 3, 0, 0, TypeName()) > 0) {
        eng::LogInfo("RandomizeChest: a chest already waits for a slot; it is kept");
        return;
    }
    const ChestGiven_and_availbility_Checker points =
        probability ? *probability : ChestGiven_and_availbility_Checker{};
    const float r = GetEngine().GetRandom().Value();
    const int kind = KindFor(r, points);
    settings.SetInt(ChestKeys::NewChest, kind);
    eng::LogInfo("RandomizeChest: a {} chest is earned", kind == 1   ? "copper"
                                                         : kind == 2 ? "silver"
                                                                     : "gold");
}

void RandomizeChest::CompFunction() {
    if (completeLevel)
        completeLevel(1.f);
    else
        eng::LogWarn("RandomizeChest: no level-end flow to report to");
}

}  // namespace trove
