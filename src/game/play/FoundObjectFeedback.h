#pragma once

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/gfx/Texture.h"

#include <glm/vec2.hpp>

#include <cstddef>

namespace trove {

class SV_ObjectIcon;

// What the screen's answer to a find needs to know about the find. Positions are SCREEN pixels.
struct FoundObjectFeedback {
    glm::vec2 HitPos{0.f, 0.f};            // the flying image starts here
    glm::vec2 InfoPanelPos{0.f, 0.f};      // the info popup goes here
    glm::vec2 coinAnimationPos{0.f, 0.f};  // the rising coin starts here
    // Entries of UIManagerTrove's AnimatedImage and coinCollectionAnimation pools to use.
    int animPoolNum = 0;
    int coinsPoolNum = 0;
    bool relaxingLevel = false;
    // The special challenge's area set pops its objects instead of flying them.
    bool isPopable = false;
    // The found object's own picture (special challenges fly it instead of the icon's).
    eng::Sprite itemSprite;
};

// The feedback of one find, in two steps: at once the icon list scrolls to icon `child` (not in
// relaxing levels); 0.2 s later the info popup shows (after the first-level tutorial only), a copy
// of the icon flies into the list and a coin rises from the tap. In special challenges the found
// picture flies to the progress text instead, or, in popable areas, only the popup fades and the
// coin is paid at once. Run it on the level manager:
//   StartCoroutine(GetSnapToPositionToBringChildIntoView(icon, p, feedback));
// then move its pool numbers on with NextPoolIndex. Needs UIManagerTrove; ends quietly without it.
eng::Routine GetSnapToPositionToBringChildIntoView(eng::Handle<SV_ObjectIcon> child, int CurrentIconeNum,
                                                   FoundObjectFeedback feedback);

// The pool entry after `current` in a pool of `size`, back to 0 after the last.
[[nodiscard]] int NextPoolIndex(int current, size_t size);

}  // namespace trove
