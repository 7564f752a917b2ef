#pragma once

#include "engine/Handle.h"

#include <string>

namespace eng {

class Engine;

// Base of everything a handle can name: game objects and components.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    [[nodiscard]] Registry::Id Id() const { return id_; }
    [[nodiscard]] const Registry* OwningRegistry() const { return registry_; }
    // True once Destroy() was asked for; the object lives on until the end of the frame.
    [[nodiscard]] bool IsDestroying() const { return destroying_; }

  protected:
    friend class Scene;
    friend class GameObject;
    Registry::Id id_;
    Registry* registry_ = nullptr;
    bool destroying_ = false;
};

template <typename T>
Handle<T>::Handle(T* object) {
    if (object) {
        // Through the base: a component may have a member of its own named Id.
        const Object* base = object;
        registry_ = base->OwningRegistry();
        id_ = base->Id();
    }
}

template <typename T>
T* Handle<T>::Resolve() const {
    if (!registry_) return nullptr;
    Object* o = registry_->Resolve(id_);
    if (!o) return nullptr;
    return dynamic_cast<T*>(o);
}

}  // namespace eng
