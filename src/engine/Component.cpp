/*
 * Reaches the engine, scene and transform through the owning game object, and passes enabling and
 * coroutines on to the scene and the routine scheduler. The owner must be set first, so a
 * component's constructor cannot use these calls.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
Engine& Component::GetEngine() const {
    return owner_->GetEngine();
}
Scene& Component::GetScene() const {
    return owner_->GetScene();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the scene is told, so IsActiveAndEnabled already gives the new answer there.
    enabled_ = enabled;
    owner_->GetScene().OnEnabledChanged(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return GetEngine().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) {
    if (handle) GetEngine().GetRoutines().Stop(handle);
    // Cleared even when nothing was stopped, so the caller's handle never outlives this call.
    handle = {};
}

void Component::StopAllCoroutines() {
    GetEngine().GetRoutines().StopAll(*this);
}

}  // namespace eng
