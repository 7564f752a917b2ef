/*
 * Keeps a tree of game objects and delivers the life-cycle hooks of their components. objects_
 * owns the objects, while the roots, the per-frame lists and the start queue hold plain pointers,
 * which must be gone before what they point to is freed. Activate wakes a component, turns it on
 * and queues it for RunStart; RunUpdate and RunLateUpdate then call only what is on and started.
 * Destroy just marks and queues, and ApplyDestroys later runs the last hooks and frees the memory.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routine.h"

#include <algorithm>
#include <unordered_set>

namespace eng {

namespace {
// Shared by every scene, so orders stay comparable when MoveRootTo puts a component into another
// scene's start queue.
uint64_t nextComponentOrder = 0;  // components are made on the main thread only
}  // namespace

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
    // Normally emptied by DestroyAll; whatever is left goes without hooks.
    for (auto& o : objects_) {
        for (auto& c : o->components_) engine_.GetRegistry().Remove(c->Id());
        engine_.GetRegistry().Remove(o->Id());
    }
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    // Parent and child must have the same owning scene: ApplyDestroys collects a subtree through
    // children_ but frees from its own objects_ only.
    if (parent && &parent->GetScene() != this) {
        LogWarn("CreateObject: parent '{}' is in another scene; '{}' becomes a root", parent->Name(), name);
        parent = nullptr;
    }
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    ref.registry_ = &engine_.GetRegistry();
    ref.id_ = engine_.GetRegistry().Add(&ref);
    ref.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&ref);
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&ref);
    }
    objects_.push_back(std::move(obj));
    return ref;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroying_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // Marking the whole subtree makes a later Destroy of a descendant a no-op. Only the top is
    // queued, since ApplyDestroys collects the subtree again and so takes in children added
    // meanwhile.
    for (GameObject* o : subtree) o->destroying_ = true;
    pendingObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    pendingComponents_.push_back(&component);
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // Root names may repeat: when the rest of the path isn't found under one root, the search goes
    // on to the next of that name.
    for (GameObject* r : roots_)
        if (r->Name() == head) {
            if (slash == std::string_view::npos) return r;
            if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    // Pushed in reverse, so the first sibling is on top: roots A and B, with a1 and a2 under A,
    // are visited as A, a1, a2, B.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        fn(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (GameObject* c : root.children_) CollectSubtree(*c, out);
}

// Keeps an exception from a hook out of the dispatcher, so the remaining components still get
// theirs. State flags stand after a failure: an Awake that threw is not run again.
void Scene::Call(Component& c, const char* hook, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        LogError("{} on '{}' failed in {}: {}", c.TypeName(), c.GetGameObject().Path(), hook, e.what());
    } catch (...) {
        LogError("{} on '{}' failed in {}", c.TypeName(), c.GetGameObject().Path(), hook);
    }
}

void Scene::Activate(Component& c) {
    if (c.destroyed_ || c.destroying_) return;
    if (!c.awoken_) {
        // Set before the call, since Awake may change the enabled state and come back here through
        // OnEnabledChanged.
        c.awoken_ = true;
        Call(c, "Awake", &Component::Awake);
    }
    // Read only after Awake, which may have disabled the component or its object. A disabled
    // component still gets Awake; OnEnable waits.
    if (c.enabled_ && !c.on_ && c.owner_->ActiveInHierarchy() && !c.destroyed_) {
        c.on_ = true;
        QueueStart(c);
        Call(c, "OnEnable", &Component::OnEnable);
    }
}

void Scene::QueueStart(Component& c) {
    // One entry per component, even when it is switched off and on before it starts; RunStart
    // checks on_ when it gets there.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
    std::push_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
}

void Scene::Deactivate(Component& c) {
    if (!c.on_) return;
    c.on_ = false;
    engine_.GetRoutines().StopAll(c);
    Call(c, "OnDisable", &Component::OnDisable);
}

void Scene::OnComponentAdded(Component& c) {
    c.registry_ = &engine_.GetRegistry();
    c.id_ = engine_.GetRegistry().Add(&c);
    c.order_ = ++nextComponentOrder;
    components_.push_back(&c);
    // Joins both lists whether or not it has these hooks; the run methods read noUpdate_ and
    // noLateUpdate_ after a call, and the next prune drops it.
    updaters_.push_back(&c);
    lateUpdaters_.push_back(&c);
    if (!building_ && c.owner_->ActiveInHierarchy()) Activate(c);
}

void Scene::OnActiveChanged(GameObject& object, bool nowActive) {
    if (building_) return;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (nowActive)
            Activate(c);
        else
            Deactivate(c);
    }
}

void Scene::OnEnabledChanged(Component& c) {
    if (building_) return;
    if (c.enabled_ && c.owner_->ActiveInHierarchy())
        Activate(c);
    else if (!c.enabled_)
        Deactivate(c);
}

void Scene::EndBuild() {
    building_ = false;
    steps_ = nullptr;
    // A snapshot, so hooks can create or reparent objects without changing the walk. Activate does
    // nothing for a component already awake and on.
    std::vector<GameObject*> order;
    ForEachObject([&](GameObject& o) { order.push_back(&o); });
    for (GameObject* o : order) {
        if (!o->ActiveInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) Activate(*o->components_[i]);
    }
}

void Scene::RunStart() {
    // In creation order. A component that a Start turns on joins this pass when it was made after
    // the one starting, and waits for the next frame otherwise, as a walk over the list would do.
    std::vector<Component*> nextFrame;
    uint64_t reached = 0;
    while (!startQueue_.empty()) {
        std::pop_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
        Component* c = startQueue_.back();
        startQueue_.pop_back();
        // With order 5 just started, a queued 7 runs in this pass, while a 3 that the Start turned
        // on is put aside. Its startQueued_ stays true, so QueueStart can't enter it a second
        // time.
        if (c->order_ < reached) {
            nextFrame.push_back(c);
            continue;
        }
        reached = c->order_;
        c->startQueued_ = false;
        if (c->on_ && !c->started_ && !c->destroyed_ && !c->destroying_) {
            c->started_ = true;
            Call(*c, "Start", &Component::Start);
        }
    }
    // Put back only after the loop; inside it, such a component would be popped again straight
    // away and the loop would not end.
    for (Component* c : nextFrame) {
        startQueue_.push_back(c);
        std::push_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
    }
}

void Scene::PruneHookLists() {
    if (!hookListsDirty_) return;
    hookListsDirty_ = false;
    std::erase_if(updaters_, [](const Component* c) { return c->noUpdate_; });
    std::erase_if(lateUpdaters_, [](const Component* c) { return c->noLateUpdate_; });
}

void Scene::RunUpdate() {
    PruneHookLists();
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c->on_ && c->started_ && !c->destroying_) {
            Call(*c, "Update", &Component::Update);
            hookListsDirty_ |= c->noUpdate_;
        }
    }
}

void Scene::RunLateUpdate() {
    PruneHookLists();
    const size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        // State is read afresh: a component switched off during Update gets no LateUpdate, and one
        // added during Update waits for its Start.
        if (c->on_ && c->started_ && !c->destroying_) {
            Call(*c, "LateUpdate", &Component::LateUpdate);
            hookListsDirty_ |= c->noLateUpdate_;
        }
    }
}

// Handles at most 16 rounds; what hooks have queued beyond that stays for the next call. Within a
// round, single components go first, then object subtrees, and memory is freed after the hooks of
// both.
void Scene::ApplyDestroys() {
    // OnDestroy may destroy more; go until nothing is queued.
    for (int round = 0; round < 16 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
        // Taken out of the member lists, so a Destroy from a hook goes to the next round and can't
        // grow the vector being walked.
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();

        for (Component* c : comps) {
            if (c->destroyed_) continue;
            Deactivate(*c);
            Call(*c, "OnDestroy", &Component::OnDestroy);
            c->destroyed_ = true;
            c->owner_->ComponentsChanged();
            engine_.GetRegistry().Remove(c->Id());
        }
        std::unordered_set<GameObject*> dead;
        for (GameObject* root : objs) {
            // After being queued, an object may have been reparented under another queued one; it
            // was then handled with that subtree.
            if (dead.count(root)) continue;
            std::vector<GameObject*> subtree;
            CollectSubtree(*root, subtree);
            for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
                for (size_t i = 0; i < (*it)->components_.size(); ++i) Deactivate(*(*it)->components_[i]);
            for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
                for (size_t i = 0; i < (*it)->components_.size(); ++i) {
                    Component& c = *(*it)->components_[i];
                    if (c.destroyed_) continue;
                    Call(c, "OnDestroy", &Component::OnDestroy);
                    c.destroyed_ = true;
                    c.owner_->ComponentsChanged();
                    engine_.GetRegistry().Remove(c.Id());
                }
            if (root->parent_)
                std::erase(root->parent_->children_, root);
            else
                DetachRoot(*root);
            root->parent_ = nullptr;
            for (GameObject* o : subtree) {
                engine_.GetRegistry().Remove(o->Id());
                dead.insert(o);
            }
        }
        // Reads the component itself, so these lists must be purged before the owning pointers
        // below are released.
        auto gone = [](const Component* c) { return c->destroyed_; };
        std::erase_if(components_, gone);
        std::erase_if(updaters_, gone);
        std::erase_if(lateUpdaters_, gone);
        // Erasing from the middle breaks the heap order, so it is built anew.
        if (std::erase_if(startQueue_, gone) > 0)
            std::make_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
        for (auto& o : objects_)
            if (!dead.count(o.get()))
                std::erase_if(o->components_,
                              [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
        if (!dead.empty())
            std::erase_if(objects_,
                          [&](const std::unique_ptr<GameObject>& o) { return dead.count(o.get()) > 0; });
    }
}

void Scene::DestroyAll() {
    for (GameObject* r : std::vector<GameObject*>(roots_)) Destroy(*r);
    ApplyDestroys();
}

void Scene::AttachRoot(GameObject& object) {
    roots_.push_back(&object);
}
void Scene::DetachRoot(GameObject& object) {
    std::erase(roots_, &object);
}

// The index counts positions with the object already taken out: with roots A, B, C, moving A to 2
// gives B, C, A. Out-of-range values are clamped to the front or the end.
void Scene::SetRootIndex(GameObject& object, int index) {
    DetachRoot(object);
    const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(at), &object);
}

void Scene::MoveRootTo(GameObject& root, Scene& target) {
    // Going on would append to the very vectors being walked.
    if (&target == this) return;
    if (root.parent_) {
        LogWarn("Only a root object can move to another scene; '{}' has a parent", root.Path());
        return;
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::unordered_set<GameObject*> set(subtree.begin(), subtree.end());
    DetachRoot(root);
    target.AttachRoot(root);
    auto moving = [&](const Component* c) { return set.count(c->owner_) > 0; };
    for (Component* c : components_)
        if (moving(c)) target.components_.push_back(c);
    for (Component* c : updaters_)
        if (moving(c)) target.updaters_.push_back(c);
    for (Component* c : lateUpdaters_)
        if (moving(c)) target.lateUpdaters_.push_back(c);
    for (Component* c : startQueue_)
        if (moving(c)) {
            target.startQueue_.push_back(c);
            std::push_heap(target.startQueue_.begin(), target.startQueue_.end(), StartsLater);
        }
    std::erase_if(components_, moving);
    std::erase_if(updaters_, moving);
    std::erase_if(lateUpdaters_, moving);
    if (std::erase_if(startQueue_, moving) > 0)
        std::make_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
    for (auto& o : objects_)
        if (set.count(o.get())) {
            // Set before the move, which leaves o null; the nulls are swept out below.
            o->scene_ = &target;
            target.objects_.push_back(std::move(o));
        }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
}

// The standard heap functions keep the greatest element at the front, so the comparison is
// reversed: orders 3, 1, 2 give 1 first.
bool Scene::StartsLater(const Component* a, const Component* b) {
    return a->order_ > b->order_;
}

}  // namespace eng
