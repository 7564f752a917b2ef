#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;

// One object per type whose address names the type: a lookup key that needs no type test.
template <typename T>
struct TypeKey {
    static constexpr char key = 0;
};

// A node of a scene: name, tag, active flag, parent, ordered children and components. The scene
// owns it; parent and child links own nothing.
class GameObject final : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    [[nodiscard]] GameObject* Parent() const { return parent_; }
    // Moves this object under `parent` (null: a scene root) at the end of its siblings.
    void SetParent(GameObject* parent, bool keepWorldPosition = false);
    [[nodiscard]] const std::vector<GameObject*>& Children() const { return children_; }
    [[nodiscard]] size_t ChildCount() const { return children_.size(); }
    [[nodiscard]] GameObject* Child(size_t index) const;
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Finds a descendant by a '/'-separated path of names, inactive ones included.
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    // Path from the scene root, names joined by '/'.
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] bool IsChildOf(const GameObject& ancestor) const;

    [[nodiscard]] Transform& GetTransform() { return transform_; }
    [[nodiscard]] const Transform& GetTransform() const { return transform_; }
    [[nodiscard]] Scene& GetScene() const { return *scene_; }
    [[nodiscard]] Engine& GetEngine() const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    // Remembered per type until a component is added or destroyed, so asking every frame costs no
    // type tests.
    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        const void* key = &TypeKey<T>::key;
        for (const Lookup& l : lookups_)
            if (l.key == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                found = t;
                break;
            }
        lookups_.push_back({key, found});
        return found;
    }
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (GameObject* child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Moves on whenever any object's parent or set of components changes, so what was worked out from
    // the hierarchy (the rect a UI object sits in, whether a canvas is a root) can be kept until then.
    [[nodiscard]] static uint64_t HierarchyEpoch() { return hierarchyEpoch_; }
    // Colliders signed in with the world on this object and under it (kept by the world), so a
    // move of a transform with none below costs nothing.
    [[nodiscard]] uint32_t CollidersBelow() const { return collidersBelow_; }

  private:
    friend class Scene;
    friend class Component;
    friend class WorldSystem;
    struct Lookup {
        const void* key;
        void* found;  // the T* of GetComponent<T>, or null
    };
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    // After a component came or went.
    void ComponentsChanged() {
        lookups_.clear();
        ++hierarchyEpoch_;
    }
    static inline uint64_t hierarchyEpoch_ = 1;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
    uint32_t collidersBelow_ = 0;
    Transform transform_{*this};
};

}  // namespace eng
