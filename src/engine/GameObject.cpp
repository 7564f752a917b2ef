/*
 * Keeps the links, order and active state of scene nodes consistent while reporting changes to the
 * scene. A node's effective active state is its own flag combined with its parent's effective
 * state, and RefreshActive carries a change down the tree from SetActive and SetParent. Siblings
 * live in the parent's child list, or in the scene's root list when there is no parent, so the
 * methods that read or change order handle both cases.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/Scene.h"

#include <algorithm>

namespace eng {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Engine& GameObject::GetEngine() const {
    return scene_->GetEngine();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    // A remembered lookup may hold null for this type, so the cache is dropped before the scene
    // hears of the component.
    ComponentsChanged();
    scene_->OnComponentAdded(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent this changes nothing beyond the flag, which takes effect once the
    // parent turns on.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk here, since the children depend on this object only
    // through that value.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Parents hear first when turning on, children first when turning off.
    if (now) scene_->OnActiveChanged(*this, true);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(now);
    if (!now) scene_->OnActiveChanged(*this, false);
}

GameObject* GameObject::Child(size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) {
        scene_->SetRootIndex(*this, index);
        return;
    }
    auto& list = parent_->children_;
    // Removal comes first, so the index counts positions among the other siblings: moving A to 2
    // in [A, B, C] leaves [B, C] and gives [B, C, A]. Negative indexes become 0 and large ones the
    // end.
    std::erase(list, this);
    const size_t at = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // A cycle would make the walks up the parent links endless.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        LogWarn("SetParent: '{}' cannot go under its own descendant '{}'", name_, parent->name_);
        return;
    }
    if (parent && &parent->GetScene() != scene_) {
        LogWarn("SetParent: '{}' and '{}' are in different scenes", name_, parent->name_);
        return;
    }
    // Read before the links change, so that the same world pose can be set again under the new
    // parent.
    const glm::vec2 world = transform_.Position();
    const float worldRot = transform_.Rotation();
    // The colliders under this object now count under its new parents.
    for (GameObject* p = parent_; p; p = p->parent_) p->collidersBelow_ -= collidersBelow_;
    if (parent_)
        std::erase(parent_->children_, this);
    else
        scene_->DetachRoot(*this);
    parent_ = parent;
    ++hierarchyEpoch_;
    // Walks the new chain, so it must follow the assignment of parent_. Moving an object with 3
    // colliders from A/B to A/C takes 3 from B, gives 3 to C and leaves A as it was.
    for (GameObject* p = parent_; p; p = p->parent_) p->collidersBelow_ += collidersBelow_;
    transform_.Moved();
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->AttachRoot(*this);
    if (keepWorldPosition) {
        transform_.SetPosition(world);
        transform_.SetRotation(worldRot);
    }
    // Comes last so that the scene is told of an active change only once links and position are
    // settled.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        // Without a slash the whole rest is the name: "a/b" yields "a", then "b". The first child
        // that matches is taken, with no return to a later sibling of the same name.
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object and gives null.
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

// Starts at the parent, so an object does not count as its own child.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

}  // namespace eng
