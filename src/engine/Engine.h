#pragma once

#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/Time.h"
#include "engine/gfx/Redraw.h"
#include "engine/gfx/RenderList.h"
#include "engine/platform/Random.h"

#include <glm/ext/vector_int2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioDevice;
class AudioSystem;
class FontService;
class Input;
class Platform;
class RenderDevice;
class SystemOverlay;
class Resources;
class Routines;
class SceneManager;
class SettingsStore;
class Textures;
class TweenManager;
class UiSystem;
class WorldSystem;

// The outside world the engine runs against; main() builds these and tests replace them.
struct EngineServices {
    Platform* platform = nullptr;       // required
    SettingsStore* settings = nullptr;  // required
    FontService* fonts = nullptr;       // optional: without it text and emoji draw as placeholders
    AudioDevice* audio = nullptr;       // optional: without it sound is silent
    std::string assetsDir = "assets";
    uint32_t seed = 0;
    glm::ivec2 referenceSize{1080, 1920};
};

// Owns every engine facility and runs the frame:
//   time -> focus changes -> input -> Start/Update -> routines -> tweens -> LateUpdate -> world step ->
//   async loads -> end of frame (destroys, scene changes, settings flush)
class Engine {
  public:
    explicit Engine(const EngineServices& services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame that lasted `unscaledSeconds` of real time.
    void Frame(float unscaledSeconds);
    // Draws the current state; with Redraw::WhenChanged only when something happened since the
    // last drawn frame. True when the frame was handed to the device.
    bool Render(RenderDevice& device, Redraw when = Redraw::Always);
    // The next Render draws even if nothing seems to have changed (the window was uncovered, a
    // layer drawn outside the scenes changed).
    void RequestRedraw() { activity_.requested = true; }
    // What happened since the last drawn frame, as far as the frames run so far have seen.
    [[nodiscard]] const FrameActivity& Activity() const { return activity_; }
    // Ends every scene, delivering OnDisable/OnDestroy, before the services go away.
    void Shutdown();

    [[nodiscard]] Time& GetTime() { return time_; }
    [[nodiscard]] Registry& GetRegistry() { return registry_; }
    [[nodiscard]] Random& GetRandom() { return random_; }
    [[nodiscard]] SceneManager& Scenes() { return *scenes_; }
    [[nodiscard]] Routines& GetRoutines() { return *routines_; }
    [[nodiscard]] TweenManager& Tweens() { return *tweens_; }
    [[nodiscard]] Input& GetInput() { return *input_; }
    [[nodiscard]] UiSystem& Ui() { return *ui_; }
    [[nodiscard]] WorldSystem& World() { return *world_; }
    [[nodiscard]] Textures& GetTextures() { return *textures_; }
    [[nodiscard]] AudioSystem& Audio() { return *audio_; }
    [[nodiscard]] Resources& GetResources() { return *resources_; }
    [[nodiscard]] Platform& GetPlatform() { return *services_.platform; }
    [[nodiscard]] SettingsStore& Settings() { return *services_.settings; }
    [[nodiscard]] FontService* Fonts() { return services_.fonts; }
    [[nodiscard]] const EngineServices& Services() const { return services_; }
    [[nodiscard]] glm::ivec2 ReferenceSize() const { return services_.referenceSize; }

    // What the device shows over the app (not owned; null for none). While it covers the app,
    // frames only hand it taps and time.
    void SetSystemOverlay(SystemOverlay* overlay) { overlay_ = overlay; }
    [[nodiscard]] SystemOverlay* GetSystemOverlay() const { return overlay_; }
    // True during a frame in which the overlay held the game.
    [[nodiscard]] bool GameHeld() const { return held_; }

    // The app lost (false) or regained (true) focus; raised at the start of the frame after it did.
    Signal<bool> focusChanged;

  private:
    // A frame under a covering overlay: taps to it, the rest waits.
    void HeldFrame();

    EngineServices services_;
    Time time_;
    Registry registry_;
    Random random_;
    std::unique_ptr<Routines> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Textures> textures_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<WorldSystem> world_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SceneManager> scenes_;
    FrameActivity activity_;
    uint64_t routineWakes_ = 0;
    size_t tweenCount_ = 0;
    // The last frame drawn, and the backend id of each item's texture then: a texture made at the
    // address of one that went is told apart by its id.
    RenderList drawn_;
    std::vector<uint32_t> drawnIds_;
    bool shutDown_ = false;
    SystemOverlay* overlay_ = nullptr;
    bool held_ = false;
};

}  // namespace eng
