/*
 * Creates the copy, switches it off, and then lets the template fill it; a missing template is
 * logged and not treated as an error.
 */
#include "game/core/Prefab.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace trove {

eng::GameObject& Instantiate(eng::Scene& scene, const Prefab& prefab, std::string name,
                             eng::GameObject* parent) {
    eng::GameObject& copy = scene.CreateObject(std::move(name), parent);
    // Must precede the template call, which expects an inactive root.
    copy.SetActive(false);
    if (prefab)
        prefab(copy);
    else
        eng::LogWarn("Instantiate: no template for '{}'; it stays an empty object", copy.Name());
    return copy;
}

}  // namespace trove
