#pragma once

namespace eng {
class Scene;
}

namespace trove {

class UIManagerTrove;

// The first level's tutorial panels on a canvas of their own over the in-level screen: the logo,
// the tap hint with its hand, the list hint, the pinch-zoom demonstration, the chest tutorial's
// overlay, confetti and rewards, and the compass panel whose button closes it. Wired into `ui`;
// everything starts hidden. Decorations take no taps, so the level stays playable under them.
void BuildTutorialHud(eng::Scene& scene, UIManagerTrove& ui);

}  // namespace trove
