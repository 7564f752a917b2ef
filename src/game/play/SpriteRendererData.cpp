/*
 * Advances a looping sprite animation by one step and hands the new sprite to its renderer.
 */
#include "game/play/SpriteRendererData.h"

#include "engine/world/SpriteRenderer.h"

namespace trove {

void SpriteRendererData::SwitchSprite() {
    elapsedTime = 0.f;
    if (sprites.empty()) return;
    // With three sprites, index 2 wraps to 0.
    currentSpriteIndex = (currentSpriteIndex + 1) % static_cast<int>(sprites.size());
    if (eng::SpriteRenderer* renderer = spriteRenderer.Resolve())
        renderer->sprite = sprites[static_cast<size_t>(currentSpriteIndex)];
}

}  // namespace trove
