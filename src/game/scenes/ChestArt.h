#pragma once

#include "engine/gfx/Texture.h"

namespace eng {
class Scene;
}

namespace trove {

// The chest pictures, drawn once and kept in the texture cache: kind 0 copper, 1 silver, 2 gold
// (anything else draws gold). `opened` shows the lid thrown back over a glowing inside.
[[nodiscard]] eng::Sprite ChestSprite(eng::Scene& scene, int kind, bool opened = false);

}  // namespace trove
