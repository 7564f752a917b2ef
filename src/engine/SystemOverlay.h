#pragma once

#include <glm/vec2.hpp>

namespace eng {

struct RenderList;
class Textures;

// What the device shows over the app: a full-screen ad, a store sheet, a toast, a view at the
// screen's edge. It is drawn over the game's UI every frame. While it covers the whole app the
// game is held as a phone holds it behind another screen: no updates, no game or real time, no
// routines or tweens; taps go to the overlay, and what else the player does waits.
class SystemOverlay {
  public:
    virtual ~SystemOverlay() = default;
    [[nodiscard]] virtual bool CoversApp() const = 0;
    // A touch that went down at `screen` (reference pixels, y down) while the app was covered.
    virtual void Tap(glm::vec2 screen) = 0;
    // Every frame, covered or not: `unscaledSeconds` of the device's time passed.
    virtual void Tick(float unscaledSeconds) = 0;
    // Adds its quads after the game's; `reference` is the size of the screen in reference pixels.
    virtual void Draw(RenderList& list, Textures& textures, glm::vec2 reference) = 0;
};

}  // namespace eng
