/*
 * Builds the scene objects a UI starts from; CreateCanvas goes through CreateUiObject, so both
 * kinds carry a RectTransform.
 */
#include "engine/ui/UiFactory.h"

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

GameObject& CreateUiObject(Scene& scene, std::string name, GameObject* parent) {
    GameObject& o = scene.CreateObject(std::move(name), parent);
    o.AddComponent<RectTransform>();
    return o;
}

GameObject& CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
    GameObject& o = CreateUiObject(scene, std::move(name), nullptr);
    o.GetComponent<RectTransform>()->SetStretch();
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
}

RectTransform& RectOf(GameObject& object) {
    // Looking first keeps a second RectTransform off the object, so repeated calls return the same
    // one.
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

}  // namespace eng::ui
