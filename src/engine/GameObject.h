#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;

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
    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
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

  private:
    friend class Scene;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

}  // namespace eng
