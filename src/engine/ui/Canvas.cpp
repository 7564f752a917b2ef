/*
 * Registers the canvas with the UI system while it is enabled and caches whether another canvas
 * lies above it, searching the parents again only when the hierarchy epoch has changed.
 */
#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

bool Canvas::IsRoot() const {
    if (const uint64_t epoch = GameObject::HierarchyEpoch(); rootEpoch_ != epoch) {
        rootEpoch_ = epoch;
        root_ = true;
        for (const GameObject* o = GetGameObject().Parent(); o && root_; o = o->Parent())
            root_ = o->GetComponent<Canvas>() == nullptr;
    }
    return root_;
}

void Canvas::OnEnable() {
    // The earlier serial goes back in, 0 the first time, so enabling again keeps the first order.
    serial_ = GetEngine().Ui().AddCanvas(*this, serial_);
}

void Canvas::OnDisable() {
    GetEngine().Ui().RemoveCanvas(*this);
}

}  // namespace eng::ui
