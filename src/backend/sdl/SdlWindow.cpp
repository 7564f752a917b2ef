#include "backend/sdl/SdlWindow.h"

#include "backend/sdl/SdlRenderDevice.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>
#include <thread>

namespace backend {

namespace {

constexpr float kMaxFrameSeconds = 0.1f;
constexpr float kPacedFrameSeconds = 1.f / 60.f;
// Of a frame at rest, what may go to making ready copies; input waits at most about this long.
constexpr double kWarmUpSeconds = 0.006;

std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_AC_BACK:
            return "Back";
        default:
            return SDL_GetKeyName(key);  // "Escape", "Space", "A", "Return", ...
    }
}

}  // namespace

std::unique_ptr<SdlWindowApp> SdlWindowApp::Create(const SdlWindowOptions& options,
                                                   const std::function<void(glm::ivec2 pixels)>& alongside) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        eng::LogError("Window: no video ({})", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.x, options.size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        eng::LogError("Window: could not open a {}x{} window ({})", options.size.x, options.size.y,
                      SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::thread beside;
    if (alongside) {
        glm::ivec2 pixels{};
        SDL_GetWindowSizeInPixels(window, &pixels.x, &pixels.y);
        beside = std::thread(alongside, pixels);
    }
    // What the renderers say waits until `alongside` is done: it may be setting the log up.
    std::string gpuFailure;
    // Drawn in software, the window shows its pixels through the display's own framebuffer (X
    // shared memory) instead of a GL texture: loading a GL driver only to copy a picture would
    // cost the start-up about a tenth of a second and every frame an upload.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = nullptr;
    if (!options.software) {
        renderer = SDL_CreateRenderer(
            window, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!renderer) gpuFailure = SDL_GetError();
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    const std::string failure = renderer ? std::string() : SDL_GetError();
    if (beside.joinable()) beside.join();
    if (!gpuFailure.empty()) eng::LogWarn("Window: no GPU renderer ({}); drawing in software", gpuFailure);
    if (!renderer) {
        eng::LogError("Window: no renderer at all ({})", failure);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    eng::LogInfo("Window: {}x{} with the {} renderer{}", options.size.x, options.size.y,
                 info.name ? info.name : "unknown", vsync ? " (vsync)" : "");
    return std::unique_ptr<SdlWindowApp>(new SdlWindowApp(window, renderer, options, software, vsync));
}

SdlWindowApp::SdlWindowApp(SDL_Window* window, SDL_Renderer* renderer, const SdlWindowOptions& options,
                           bool software, bool vsync)
    : window_(window),
      renderer_(renderer),
      device_(std::make_unique<SdlRenderDevice>(renderer, options.referenceSize, options.filter)),
      referenceSize_(options.referenceSize),
      software_(software),
      vsync_(vsync) {}

SdlWindowApp::~SdlWindowApp() {
    device_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowApp::Run(eng::Engine& engine, const std::function<void()>& perFrame) {
    running_ = true;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    float seconds = kPacedFrameSeconds;  // the first frame has nothing to measure
    ShowAsBuilt(engine);
    while (Step(engine, seconds, perFrame)) {
        Uint64 now = SDL_GetPerformanceCounter();
        seconds = static_cast<float>((now - last) / ticksPerSecond);
        if (!drewLast_ && seconds < kPacedFrameSeconds) {
            // At rest nothing is presented, so no vsync paces the loop: sleep until the next frame
            // is due, or until the player does something, whichever comes first. The game's clock
            // still runs at 60 frames a second, so timers and countdowns come due as before.
            SDL_WaitEventTimeout(nullptr, static_cast<int>((kPacedFrameSeconds - seconds) * 1000.f) + 1);
            now = SDL_GetPerformanceCounter();
            seconds = static_cast<float>((now - last) / ticksPerSecond);
        } else if ((!vsync_ || seconds < kPacedFrameSeconds / 4.f) && seconds < kPacedFrameSeconds) {
            // Without vsync, or with one that does not wait (a hidden window), do not spin the CPU.
            SDL_Delay(static_cast<Uint32>((kPacedFrameSeconds - seconds) * 1000.f));
            now = SDL_GetPerformanceCounter();
            seconds = static_cast<float>((now - last) / ticksPerSecond);
        }
        last = now;
    }
}

bool SdlWindowApp::Step(eng::Engine& engine, float seconds, const std::function<void()>& perFrame) {
    Pump(engine);
    if (!running_ || engine.GetPlatform().QuitRequested()) return false;
    engine.Frame(std::clamp(seconds, 0.f, kMaxFrameSeconds));
    drewLast_ = engine.Render(*device_, eng::Redraw::WhenChanged);
    // Nothing new to show: the rest of the frame's time goes to ready copies a drag will want.
    if (!drewLast_) device_->WarmUp(kWarmUpSeconds);
    if (perFrame) perFrame();
    if (drewLast_) Present();
    return running_ && !engine.GetPlatform().QuitRequested();
}

void SdlWindowApp::ShowAsBuilt(eng::Engine& engine) {
    // The first frame starts everything its scene holds (and the loads that start with it), which
    // takes a while; the scene as built is what that frame would show, so it is on screen before.
    Pump(engine);
    if (!running_ || engine.GetPlatform().QuitRequested()) return;
    if (!engine.Render(*device_, eng::Redraw::Always)) return;
    Present();
    // The picture may still sit in the display connection's buffer, and the first frame makes no
    // call that would send it on: events are looked at now, which sends it (they wait in SDL's
    // queue for the first frame).
    SDL_PumpEvents();
}

void SdlWindowApp::Present() {
    SDL_RenderPresent(renderer_);
    if (!firstPresented_) {
        firstPresented_ = true;
        eng::LogInfo("Window: first frame shown");
    }
}

void SdlWindowApp::Pump(eng::Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, engine);
}

void SdlWindowApp::Handle(const SDL_Event& e, eng::Engine& engine) {
    using Type = eng::PointerEvent::Type;
    eng::Input& input = engine.GetInput();
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocus) onFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                mouseDown_ = false;
                if (onFocus) onFocus(false);
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && onResize) onResize(OutputSize());
            // What the window showed may be gone (uncovered, resized, shown again): draw it anew.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                engine.RequestRedraw();
            break;
        // Mouse positions arrive in reference pixels already: SDL maps them through the logical size.
        // Mouse events that SDL makes up from touches are skipped; the fingers report themselves.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_) break;
            mouseDown_ = down;
            input.Push(eng::PointerEvent{down ? Type::Down : Type::Up,
                                         0,
                                         {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            input.Push(eng::PointerEvent{
                Type::Move, 0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.preciseY == 0.f) break;
            int wx = 0, wy = 0;
            SDL_GetMouseState(&wx, &wy);
            float lx = 0.f, ly = 0.f;
            SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
            const float delta =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            input.Push(eng::WheelEvent{{lx, ly}, delta});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Type type = e.type == SDL_FINGERDOWN ? Type::Down
                              : e.type == SDL_FINGERUP ? Type::Up
                                                       : Type::Move;
            const int pointer = FingerPointer(e.tfinger.fingerId, type == Type::Down);
            if (pointer == 0) break;
            input.Push(eng::PointerEvent{type, pointer, FingerPosition(e.tfinger.x, e.tfinger.y)});
            if (type == Type::Up) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN: {
            if (e.key.repeat != 0) break;
            std::string name = KeyName(e.key.keysym.sym);
            if (!name.empty()) input.Push(eng::KeyEvent{std::move(name)});
            break;
        }
        default:
            break;
    }
}

glm::vec2 SdlWindowApp::FingerPosition(float nx, float ny) const {
    // SDL 2.26's renderer already renormalises finger positions to the logical area (the bars are
    // clamped to its edges), so they only need scaling to reference pixels.
    return {std::clamp(nx, 0.f, 1.f) * referenceSize_.x, std::clamp(ny, 0.f, 1.f) * referenceSize_.y};
}

int SdlWindowApp::FingerPointer(int64_t finger, bool assign) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!assign) return 0;
    // The lowest free pointer number, so two-finger gestures see 1 and 2.
    int pointer = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == pointer; }))
        ++pointer;
    fingers_[finger] = pointer;
    return pointer;
}

glm::ivec2 SdlWindowApp::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindowApp::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

eng::Image SdlWindowApp::ReadPixels() const {
    return device_->ReadPixels();
}

}  // namespace backend
