/*
 * Start creates the copies switched off or on as their templates have it, and afterwards the Get
 * methods only search and activate them. Tap effects share HandOutEffect and return to the pool
 * through a timed coroutine, while icons stay out until other code or turnEveryHiddentFalse
 * switches them off. Each effect pool has a timer list that matches it index by index.
 */
#include "game/shell/ObjectPool.h"

#include "engine/Log.h"
#include "engine/Scene.h"

#include <algorithm>

namespace trove {

void ObjectPool::Awake() {
    if (!Instance) Instance = this;
}

void ObjectPool::OnDestroy() {
    // A later pool that never became Instance must not clear the first one's registration.
    if (Instance == this) Instance = nullptr;
}

void ObjectPool::Start() {
    eng::GameObject& self = GetGameObject();
    Fill(SwordHitObjects, SwordHitObj, amountToPoolEach, "SwordHitObj", &self);
    Fill(PoofObjects, PoofObj, amountToPoolEach, "PoofObj", &self);
    eng::GameObject* container = PoolContainer.Resolve();
    // With no icons to create, a missing container does not matter and gives no warning.
    if (!container && amountOfPoolForHiddenObjects > 0) {
        eng::LogWarn("ObjectPool: no PoolContainer on '{}'; the icons go under the pool itself", self.Name());
        container = &self;
    }
    Fill(HiddenObjects, HiddenObj, amountOfPoolForHiddenObjects, "HiddenObj", container);
    swordTimers_.handles.assign(SwordHitObjects.size(), {});
    poofTimers_.handles.assign(PoofObjects.size(), {});
}

void ObjectPool::Fill(std::vector<eng::Handle<eng::GameObject>>& pool, const Prefab& prefab, int count,
                      const char* name, eng::GameObject* parent) {
    pool.clear();
    // A negative count becomes 0 here; cast to size_t directly, it would ask reserve for an
    // enormous size.
    const int n = std::max(count, 0);
    pool.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pool.emplace_back(&Instantiate(GetScene(), prefab, name, parent));
}

eng::GameObject* ObjectPool::GetSwordHitObject() {
    return HandOutEffect(SwordHitObjects, swordTimers_);
}

eng::GameObject* ObjectPool::GetPoofObject() {
    return HandOutEffect(PoofObjects, poofTimers_);
}

eng::GameObject* ObjectPool::HandOutEffect(std::vector<eng::Handle<eng::GameObject>>& pool, Timers& timers) {
    // Keeps one timer slot per copy, so the index below is valid even if the pool's size has
    // changed since Start.
    timers.handles.resize(pool.size());
    for (size_t i = 0; i < pool.size(); ++i) {
        eng::GameObject* copy = pool[i].Resolve();
        if (!copy || copy->ActiveInHierarchy()) continue;
        copy->SetActive(true);
        // A copy switched off early and handed out again must not go off on the old timer.
        StopCoroutine(timers.handles[i]);
        timers.handles[i] = StartCoroutine(deactivateAfter(pool[i], deactivateObjectTimeInSeconds));
        return copy;
    }
    return nullptr;
}

// Takes a handle by value because the copy may be destroyed during the wait; it is resolved only
// afterwards.
eng::Routine ObjectPool::deactivateAfter(eng::Handle<eng::GameObject> copy, int seconds) {
    co_await eng::Wait(static_cast<float>(seconds));
    if (eng::GameObject* o = copy.Resolve()) o->SetActive(false);
}

eng::GameObject* ObjectPool::GetHiddenObject() {
    for (const auto& handle : HiddenObjects) {
        eng::GameObject* icon = handle.Resolve();
        if (!icon || icon->ActiveSelf()) continue;
        icon->SetActive(true);
        return icon;
    }
    return nullptr;
}

void ObjectPool::turnEveryHiddentFalse() {
    for (const auto& handle : HiddenObjects)
        if (eng::GameObject* icon = handle.Resolve()) icon->SetActive(false);
}

}  // namespace trove
