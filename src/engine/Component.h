#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>

namespace eng {

class GameObject;
class Transform;
class Scene;

// Behaviour attached to a game object. The engine calls the hooks below through one dispatcher
// (see Scene.cpp for the order); an override never calls its base.
//
//   Awake      once, when the object is first active in the hierarchy (after its scene is built)
//   OnEnable   every time the component becomes active and enabled
//   Start      once, before the first Update
//   Update     every frame while active and enabled, then LateUpdate
//   OnDisable  when it stops being active and enabled (its routines stop here)
//   OnDestroy  once, at the end of the frame in which it was destroyed
class Component : public Object {
  public:
    ~Component() override = default;

    [[nodiscard]] GameObject& GetGameObject() const { return *owner_; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] Engine& GetEngine() const;
    [[nodiscard]] Scene& GetScene() const;

    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    // The component's type name as shown in dumps and logs.
    [[nodiscard]] virtual const char* TypeName() const = 0;

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Reached only by components that do not override them (no override calls its base), which
    // so say they need no call every frame.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class Scene;
    friend class Dispatch;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool on_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    bool startQueued_ = false;  // waiting in its scene's queue for Start
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    uint64_t order_ = 0;  // creation order, the order of Start
};

}  // namespace eng

// Declares the type name of a component class: TROVE_COMPONENT(Splash)
#define TROVE_COMPONENT(Type)                       \
  public:                                           \
    static constexpr const char* kTypeName = #Type; \
    const char* TypeName() const override {         \
        return kTypeName;                           \
    }
