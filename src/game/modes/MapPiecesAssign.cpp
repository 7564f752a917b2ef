/*
 * Dresses a level's renderers once at start, pairing two authored lists by index.
 */
#include "game/modes/MapPiecesAssign.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/world/SpriteRenderer.h"

namespace trove {

void MapPiecesAssign::AssignAll() {
    for (size_t i = 0; i < allSprites.size(); ++i) {
        // Covers a renderer list shorter than the sprite list; renderers past the last sprite keep
        // their art.
        eng::SpriteRenderer* renderer =
            i < allSpritesRenders.size() ? allSpritesRenders[i].Resolve() : nullptr;
        if (!renderer) {
            eng::LogWarn("MapPiecesAssign on '{}': no renderer for sprite {}", GetGameObject().Name(), i);
            continue;
        }
        renderer->sprite = allSprites[i];
    }
}

}  // namespace trove
