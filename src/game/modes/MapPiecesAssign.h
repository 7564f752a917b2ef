#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/gfx/Texture.h"

#include <vector>

namespace eng {
class SpriteRenderer;
}

namespace trove {

// In a level asset: gives each listed renderer the sprite at the same place in allSprites, so one
// piece of art can be dressed differently per level.
class MapPiecesAssign final : public eng::Component {
    TROVE_COMPONENT(MapPiecesAssign)

  public:
    std::vector<eng::Sprite> allSprites;
    std::vector<eng::Handle<eng::SpriteRenderer>> allSpritesRenders;

    // Renderer i gets sprite i for every sprite; a sprite without a renderer is skipped with a log.
    void AssignAll();

  protected:
    void Start() override { AssignAll(); }
};

}  // namespace trove
