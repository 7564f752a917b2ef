#pragma once

#include "game/core/Prefab.h"

namespace eng {
class Textures;
}

namespace trove {

// The two tap effects the object pool hands out on a find. Both are world objects drawn over the
// level's art, centred where they are put, about two units across (a hidden object at scale 1 is
// one unit tall), and gone within half a second: a golden strike with a blade's glint (the hit)
// and a puff of cloud (the burst of the first level and of popping levels).
[[nodiscard]] Prefab SwordHitEffect();
[[nodiscard]] Prefab PoofEffect();

// Draws their pictures now; each is drawn once per process, so the pool's copies share them.
void DrawTapEffectArt(eng::Textures& textures);

}  // namespace trove
