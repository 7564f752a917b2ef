#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/core/Prefab.h"
#include "game/economy/TimerManagerForSlots.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

namespace trove {

class Chest;
class ChestManager;
class ChestStore_ScriptableObject;
struct ChestGiven_and_availbility_Checker;

// On a chest picture: the index, in the chest manager's list, of the chest it stands for.
class Chest_to_Select final : public eng::Component {
    TROVE_COMPONENT(Chest_to_Select)

  public:
    int id = 0;
};

// One of the chest panel's four slots. A slot is empty, holds a chest, counts down once tapped,
// and is ready when the countdown ends; a tap then opens the chest and empties it.
class Slot final : public TimerManagerForSlots {
    TROVE_COMPONENT(Slot)

  public:
    eng::Handle<eng::ui::Text> timerDisplayer;
    // Its index in the chest manager's slots.
    int id = 0;
    int chestId = 0;
    // Seconds of the unlock countdown.
    int time = 900;
    bool isEquiped = false;
    bool isReadytoUse = false;
    eng::Handle<eng::GameObject> currentChest;
    eng::Handle<eng::GameObject> chestPos;
    eng::Handle<ChestManager> _chestManager;

    // The slot's control: starts the countdown (a second tap only reloads it), or opens a ready chest.
    void selectChest();
    // Reloads the running countdown.
    void continueTime();
    // The text of a slot with nothing to count: "Empty", "Tap to unlock" or "Complete".
    void ShowIdle();

  protected:
    void Update() override;

  private:
    int64_t shownSeconds_ = -1;
};

// The chest panel: puts the chest waiting in "NewChest" into the first free slot whenever the panel
// shows, restores the slots' chests and countdowns, and opens a ready slot's chest.
class ChestManager final : public eng::Component {
    TROVE_COMPONENT(ChestManager)

  public:
    eng::Handle<ChestStore_ScriptableObject> cheststore;
    // By a slot's chestId: copper, silver, gold.
    std::vector<std::shared_ptr<Chest>> chest;
    std::shared_ptr<ChestGiven_and_availbility_Checker> checker;
    // The chest pictures by kind index (0 copper, 1 silver, 2 gold); each root gets a Chest_to_Select.
    std::array<Prefab, 3> chesttoSelect;
    std::vector<eng::Handle<Slot>> slots;
    // Where a new chest appears before it moves into its slot.
    eng::Handle<eng::GameObject> StartSpawnPos;
    int slotNumber = 0;

    void newChestGiven();
    void CheckAvailableChest();
    void GiveChest(int kind);
    // Opens the chest of slot `Slotid`: the slot's keys clear and the opening screen shows chest
    // `chestnum`, as one unit.
    void SelectChest(int Slotid, int chestnum);

    static constexpr float kSpawnDelay = 0.5f;
    static constexpr float kSpawnSeconds = 0.5f;

  protected:
    void OnEnable() override;

  private:
    eng::GameObject& MakePicture(int kind, eng::GameObject& at);
    eng::Routine startSpawning(int kind, int slot);
    void ClearSlot(int slot);
};

// Rolls the kind of a newly earned chest into "NewChest".
class RandomizeChest final : public eng::Component {
    TROVE_COMPONENT(RandomizeChest)

  public:
    std::shared_ptr<ChestGiven_and_availbility_Checker> probability;
    float minvalue = 0.f;
    float maxvalue = 1.f;
    // The level-end flow CompFunction reports to; the scene that holds both joins them.
    std::function<void(float time)> completeLevel;

    // With a slot free, rolls a kind: the kind whose point lies nearest a random r in [0, 1],
    // ties to copper, then silver. A chest already waiting is kept, not replaced.
    void ProbabilityCheck();
    // Reports the level as completed to the level-end flow, in 1 s.
    void CompFunction();

    // 1 copper, 2 silver, 3 gold for the roll r.
    [[nodiscard]] static int KindFor(float r, const ChestGiven_and_availbility_Checker& points);
};

}  // namespace trove
