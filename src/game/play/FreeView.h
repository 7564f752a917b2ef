#pragma once

#include "engine/gfx/RenderList.h"

#include <glm/vec2.hpp>

#include <vector>

namespace eng {
class Engine;
}

namespace trove::play {

// What of the level's interface lies over the scene (SCREEN px): the header bars, the home button,
// the progress and timer bars, the icon strip and its fold tab (unless `withoutStrip`), the
// power-up buttons, the compass dial while it runs, and the banner's room below the interface.
[[nodiscard]] std::vector<eng::RectF> InterfaceOverScene(eng::Engine& engine, bool withoutStrip = false);

// The open middle of the screen: below the header, above the strip, between the dial and the
// buttons. A hint aims its object at the centre of this.
[[nodiscard]] eng::RectF FreeViewRect(eng::Engine& engine, bool withoutStrip = false);

// A circle of `radius` px round `at` shows on screen with nothing of the interface over it.
[[nodiscard]] bool ClearOfInterface(eng::Engine& engine, glm::vec2 at, float radius,
                                    bool withoutStrip = false);

// `rect` shrunk by `margin` on every side (never below a point at its centre).
[[nodiscard]] eng::RectF Inset(const eng::RectF& rect, float margin);

}  // namespace trove::play
