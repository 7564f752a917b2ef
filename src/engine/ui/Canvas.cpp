#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

bool Canvas::IsRoot() const {
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    serial_ = GetEngine().Ui().AddCanvas(*this, serial_);
}

void Canvas::OnDisable() {
    GetEngine().Ui().RemoveCanvas(*this);
}

}  // namespace eng::ui
