#pragma once

#include "backend/sdl/SdlRenderDevice.h"
#include "engine/gfx/Image.h"

#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace eng {
class Engine;
class Input;
}  // namespace eng

namespace backend {

struct SdlWindowOptions {
    std::string title = "Trove";
    glm::ivec2 size{540, 960};             // window size in screen points; resizable
    glm::ivec2 referenceSize{1080, 1920};  // what the game draws in; kept centred with bars
    bool software = false;                 // skip the GPU renderer
    bool vsync = true;                     // without it (or without a GPU) frames are paced to 60 per second
    TextureFilter filter = TextureFilter::Linear;
};

// A desktop window that runs the engine: SDL events become engine input (the left mouse button is
// pointer 0, touch fingers are pointers 1 and up, all in reference pixels), then a frame is run,
// drawn and shown.
class SdlWindowApp {
  public:
    // Null (and one log line) when there is no display or no renderer. `alongside`, when given,
    // runs on a thread of its own while the renderer starts, with the window's size in pixels, and
    // has returned when Create does; it runs only once the window is open. Nothing else may use
    // SDL's video or the log's set-up meanwhile.
    [[nodiscard]] static std::unique_ptr<SdlWindowApp> Create(
        const SdlWindowOptions& options = {}, const std::function<void(glm::ivec2 pixels)>& alongside = {});
    ~SdlWindowApp();
    SdlWindowApp(const SdlWindowApp&) = delete;
    SdlWindowApp& operator=(const SdlWindowApp&) = delete;

    // Runs frames until the window is closed, Stop() is called or the platform asks to quit. The
    // scene as built is shown before the first frame, which starts it and may take long.
    // `perFrame` runs after each frame, after it is drawn (if it was) and before it is shown: the
    // place to read pixels. At rest frames still run 60 times a second but draw and show nothing.
    void Run(eng::Engine& engine, const std::function<void()>& perFrame = {});
    // One frame that lasted `seconds` (clamped to 0.1 s); false once the loop should end.
    bool Step(eng::Engine& engine, float seconds, const std::function<void()>& perFrame = {});
    void Stop() { running_ = false; }

    // Window focus changes, in order (true: gained).
    std::function<void(bool gained)> onFocus;
    // The drawable size in pixels after the window was resized.
    std::function<void(glm::ivec2 pixels)> onResize;

    [[nodiscard]] SdlRenderDevice& Device() { return *device_; }
    [[nodiscard]] glm::ivec2 WindowSize() const;  // screen points
    [[nodiscard]] glm::ivec2 OutputSize() const;  // pixels
    // The frame just drawn without the bars, at output resolution; call it from `perFrame`.
    [[nodiscard]] eng::Image ReadPixels() const;
    [[nodiscard]] bool IsSoftware() const { return software_; }
    [[nodiscard]] SDL_Window* Window() const { return window_; }

  private:
    SdlWindowApp(SDL_Window* window, SDL_Renderer* renderer, const SdlWindowOptions& options, bool software,
                 bool vsync);
    void ShowAsBuilt(eng::Engine& engine);
    void Present();
    void Pump(eng::Engine& engine);
    void Handle(const SDL_Event& e, eng::Engine& engine);
    glm::vec2 FingerPosition(float nx, float ny) const;
    int FingerPointer(int64_t finger, bool assign);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlRenderDevice> device_;
    glm::ivec2 referenceSize_;
    bool software_;
    bool vsync_;
    bool running_ = true;
    bool mouseDown_ = false;
    bool drewLast_ = false;
    bool firstPresented_ = false;
    std::map<int64_t, int> fingers_;  // SDL finger id -> engine pointer
};

}  // namespace backend
