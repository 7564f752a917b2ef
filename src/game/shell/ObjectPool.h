#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/core/Prefab.h"

#include <vector>

namespace trove {

// Fixed pools of the two tap effects and of the hidden-object icons, filled once when the pool
// starts so that play never creates objects. The pools never grow: when every copy is in use a
// request gets none and the caller shows nothing. The first free copy always wins, so low indices
// are reused first.
class ObjectPool final : public eng::Component {
    TROVE_COMPONENT(ObjectPool)

  public:
    // The first pool that wakes.
    static inline ObjectPool* Instance = nullptr;

    // Tap-effect templates.
    Prefab SwordHitObj;
    Prefab PoofObj;
    // The hidden-object icon template.
    Prefab HiddenObj;
    // Parent of the pooled icons; the tap effects go under the pool's own object.
    eng::Handle<eng::GameObject> PoolContainer;
    int amountToPoolEach = 5;
    int amountOfPoolForHiddenObjects = 40;
    // How long a handed-out tap effect stays on.
    int deactivateObjectTimeInSeconds = 1;

    // The copies, in creation order.
    std::vector<eng::Handle<eng::GameObject>> SwordHitObjects;
    std::vector<eng::Handle<eng::GameObject>> PoofObjects;
    std::vector<eng::Handle<eng::GameObject>> HiddenObjects;

    // A tap effect switched on for deactivateObjectTimeInSeconds, or null when all are in use. A
    // copy not active in the scene is free, also when only its parent is off.
    eng::GameObject* GetSwordHitObject();
    eng::GameObject* GetPoofObject();
    // An icon switched on, or null when all are in use. An icon is free when its own flag is off,
    // whatever its parents; it goes back by being switched off.
    eng::GameObject* GetHiddenObject();
    // Switches every pooled icon off.
    void turnEveryHiddentFalse();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    struct Timers {
        std::vector<eng::RoutineHandle> handles;
    };
    void Fill(std::vector<eng::Handle<eng::GameObject>>& pool, const Prefab& prefab, int count,
              const char* name, eng::GameObject* parent);
    eng::GameObject* HandOutEffect(std::vector<eng::Handle<eng::GameObject>>& pool, Timers& timers);
    eng::Routine deactivateAfter(eng::Handle<eng::GameObject> copy, int seconds);

    Timers swordTimers_;
    Timers poofTimers_;
};

}  // namespace trove
