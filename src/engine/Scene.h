#pragma once

#include "engine/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;
class LoadSteps;

// A loaded (or staged) scene: it owns its game objects.
//
// Lifecycle order, applied by the dispatcher here:
//  - While a scene is being built, hooks are held back; when the build ends every component of an
//    active object gets Awake then OnEnable, object by object in creation order.
//  - In a running scene, a component added to an active object gets Awake and OnEnable at once.
//  - Each frame: Start for every component that is on and not started (those created by a Start
//    included), then Update for every started one, then (after routines) LateUpdate.
//  - Destroy is queued: at the end of the frame the subtree gets OnDisable, then OnDestroy
//    (children first), and is freed; its handles go stale then.
// Creating objects and reparenting are allowed at any time: the dispatcher walks a flat list by
// index, so additions made during a hook are picked up on the next pass, never mid-iteration.
class Scene {
  public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] Engine& GetEngine() const { return engine_; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Queued to the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    [[nodiscard]] const std::vector<GameObject*>& Roots() const { return roots_; }
    // A root by name, or a path "Root/Child/..." (inactive objects included).
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    // Every object, depth-first in sibling order.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : roots_)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    [[nodiscard]] size_t ObjectCount() const { return objects_.size(); }
    [[nodiscard]] bool Building() const { return building_; }
    // While the scene is being built by a load: its steps, for work that can wait for the rest of
    // the build (null otherwise).
    [[nodiscard]] LoadSteps* Steps() const { return building_ ? steps_ : nullptr; }
    void SetSteps(LoadSteps* steps) { steps_ = steps; }

    // Dispatcher entry points, called by the engine.
    void BeginBuild() { building_ = true; }
    void EndBuild();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void ApplyDestroys();
    // Delivers OnDisable and OnDestroy to everything and frees it.
    void DestroyAll();

    // Used by GameObject.
    void OnComponentAdded(Component& c);
    void OnActiveChanged(GameObject& object, bool nowActive);
    void OnEnabledChanged(Component& c);
    // Moves a root object and everything under it into `target` (objects that survive scene changes).
    void MoveRootTo(GameObject& root, Scene& target);
    void AttachRoot(GameObject& object);
    void SetRootIndex(GameObject& object, int index);
    void DetachRoot(GameObject& object);

  private:
    void Activate(Component& c);
    void Deactivate(Component& c);
    void Call(Component& c, const char* hook, void (Component::*fn)());
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
    void QueueStart(Component& c);
    // The start queue's heap order: the earliest made on top.
    static bool StartsLater(const Component* a, const Component* b);
    void PruneHookLists();

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    // The per-frame lists: components_ without those whose Update (LateUpdate) is the empty base.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    bool hookListsDirty_ = false;
    // Components that are on and not yet started, a heap by creation order.
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    bool building_ = false;
    bool dirty_ = false;
    LoadSteps* steps_ = nullptr;
};

}  // namespace eng
