#pragma once

#include <functional>
#include <string>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace trove {

// An authored object that pools and effects make copies of. It fills `root`, a fresh object that
// is already in place under its parent and still inactive, with its components and children, so
// their Awake waits until the copy is first switched on.
using Prefab = std::function<void(eng::GameObject& root)>;

// An inactive copy of `prefab` named `name` under `parent` (null: a root of `scene`). Without a
// prefab the copy stays empty and one line says so.
eng::GameObject& Instantiate(eng::Scene& scene, const Prefab& prefab, std::string name,
                             eng::GameObject* parent);

}  // namespace trove
