#pragma once

#include <string>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace eng::ui {

class RectTransform;

// A new object with a RectTransform, under `parent` (null: a scene root).
GameObject& CreateUiObject(Scene& scene, std::string name, GameObject* parent = nullptr);
// A new root object with a RectTransform and a Canvas.
GameObject& CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0);
// The object's RectTransform, added when it has none.
RectTransform& RectOf(GameObject& object);

}  // namespace eng::ui
