#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "game/play/SpriteRendererData.h"

#include <string>

namespace eng {
class GameObject;
}

namespace trove {

// One hidden object. In the regular mode a findable one keeps its found state in the saved
// settings under its grandparent's name, its own name and its sibling index, so the hierarchy
// the level is built with is part of the saved format.
class Env_ObjectToFind final : public eng::Component {
    TROVE_COMPONENT(Env_ObjectToFind)

  public:
    bool IsTaken = false;
    bool IsFindAble = true;  // only such objects keep their found state across runs
    std::string Id;          // its saved key, once read (regular mode, findable)
    SpriteRendererData ObjectsProperties;

    // grandparent name + "_" + name + sibling index + "_IsTaken" for the object where it stands.
    [[nodiscard]] static std::string TakenKeyOf(const eng::GameObject& object);
    // A handle to it. (The `Id` field hides Object::Id(), which Handle's constructor calls, so
    // handles are made through the base.)
    [[nodiscard]] static eng::Handle<Env_ObjectToFind> HandleTo(Env_ObjectToFind& object) {
        return eng::Handle<eng::Component>(&object);
    }

  protected:
    // Reads (creating it with 0) the found flag when the object first becomes active, and
    // switches a found object off before anything draws it.
    void Awake() override;
};

}  // namespace trove
