#pragma once

#include "engine/Handle.h"
#include "engine/gfx/Texture.h"

#include <vector>

namespace eng {
class SpriteRenderer;
}

namespace trove {

// A hidden object's looping sprite animation: it shows each sprite for `duration` seconds in turn.
struct SpriteRendererData {
    eng::Handle<eng::SpriteRenderer> spriteRenderer;
    std::vector<eng::Sprite> sprites;
    float duration = 1.f;  // seconds per sprite
    int currentSpriteIndex = 0;
    float elapsedTime = 0.f;  // seconds since the last switch

    // Next sprite (wrapping), shown at once; the clock starts again.
    void SwitchSprite();
    void UpdateElapsedTime(float deltaTime) { elapsedTime += deltaTime; }
    [[nodiscard]] bool HasElapsed() const { return elapsedTime >= duration; }
};

}  // namespace trove
