#pragma once

namespace eng {

// When the engine draws a frame it was asked to render.
enum class Redraw {
    Always,       // every frame (the headless runtime, screenshots)
    WhenChanged,  // only when something happened since the last drawn frame (a window at rest)
};

// What happened since the last frame was drawn. Any of it means the screen is drawn again; with
// none of it the picture on screen is still true and nothing new is presented.
struct FrameActivity {
    bool input = false;      // pointer, wheel or key events were dispatched
    bool tweens = false;     // a tween started or ended (while it runs, the picture shows it)
    bool routines = false;   // a routine started or went on from a wait other than the next frame
    bool scenes = false;     // a scene was loaded or activated
    bool requested = false;  // someone asked: the window was uncovered or resized, an overlay showed
    bool picture = false;    // what would be drawn differs from what was drawn last

    [[nodiscard]] bool Any() const { return input || tweens || routines || scenes || requested || picture; }
};

}  // namespace eng
