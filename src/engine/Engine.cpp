/*
 * Builds the engine's systems, steps them in a fixed order each frame, and draws only when there
 * is a reason to. Frame and HeldFrame gather reasons in activity_, Render adds a comparison with
 * the last drawn picture, and a draw clears them all. Reasons therefore survive any number of
 * frames run between two draws.
 */
#include "engine/Engine.h"

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SystemOverlay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gfx/RenderList.h"
#include "engine/gfx/Textures.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/res/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/WorldSystem.h"

namespace eng {

// Members are built in the order the header declares them: Input takes references to the UI and
// world systems, so both must stay declared before it.
Engine::Engine(const EngineServices& services)
    : services_(services),
      random_(services.seed),
      routines_(std::make_unique<Routines>(time_)),
      tweens_(std::make_unique<TweenManager>(*this)),
      textures_(std::make_unique<Textures>(services.fonts)),
      audio_(std::make_unique<AudioSystem>(services.audio)),
      resources_(std::make_unique<Resources>(services.assetsDir)),
      ui_(std::make_unique<UiSystem>(*this)),
      world_(std::make_unique<WorldSystem>(*this)),
      input_(std::make_unique<Input>(*ui_, *world_)),
      scenes_(std::make_unique<SceneManager>(*this)) {
    scenes_->sceneLoaded.Add([this](Scene&) { activity_.scenes = true; });
}

Engine::~Engine() {
    Shutdown();
}

void Engine::Shutdown() {
    // The destructor calls this again after an explicit Shutdown; the second call does nothing.
    if (shutDown_) return;
    shutDown_ = true;
    tweens_->KillAll();
    scenes_->Shutdown();
    // Saved after the scenes have ended, so settings written by their OnDisable and OnDestroy
    // hooks are included.
    if (services_.settings) services_.settings->Save();
}

void Engine::Frame(float unscaledSeconds) {
    // Ticked before CoversApp is asked, so the answer reflects this frame, and ticked even while
    // the game is held. A held frame does not advance time_ or step scenes, routines and tweens.
    if (overlay_) overlay_->Tick(unscaledSeconds);
    if (overlay_ && overlay_->CoversApp()) {
        HeldFrame();
        return;
    }
    held_ = false;
    time_.Advance(unscaledSeconds);
    // Asked before Dispatch, which works through the queue.
    activity_.input |= input_->HasQueued();
    for (const bool gained : services_.platform->TakeFocusChanges()) focusChanged.Invoke(gained);
    input_->Dispatch();
    scenes_->ForEachScene([](Scene& s) { s.RunStart(); });
    scenes_->ForEachScene([](Scene& s) { s.RunUpdate(); });
    routines_->Step();
    tweens_->Step(time_);
    // What a running tween moves shows in the picture; one that loops on a hidden object does not
    // keep the window awake.
    const size_t tweens = tweens_->ActiveCount();
    // Only a change in the count is a reason to draw: going from 2 to 3 or back is, a steady 3 is
    // not.
    activity_.tweens |= tweens != tweenCount_;
    tweenCount_ = tweens;
    scenes_->ForEachScene([](Scene& s) { s.RunLateUpdate(); });
    world_->Step();
    resources_->Step();
    audio_->Tick(unscaledSeconds);
    scenes_->StepAsync();
    scenes_->EndOfFrame();
    textures_->EndFrame(time_.FrameCount());
    // Writes of this frame reach the disk now, so a killed process loses at most one frame.
    services_.settings->Flush();
    // Compared with the total at the end of the previous full frame, so a routine woken at any
    // point since then counts.
    activity_.routines |= routines_->Wakes() != routineWakes_;
    routineWakes_ = routines_->Wakes();
}

void Engine::HeldFrame() {
    activity_.input |= input_->HasQueued();
    // Touches are cancelled only on the first held frame; the next full frame resets the flag, so
    // a later overlay cancels again.
    if (!held_) {
        held_ = true;
        // A touch that was down when the overlay came is over for the game.
        input_->CancelAll();
    }
    // Only presses go on to the overlay, as taps; moves, releases, wheel and key events are
    // dropped here.
    for (const auto& event : input_->TakeQueued())
        if (const auto* pointer = std::get_if<PointerEvent>(&event);
            pointer && pointer->type == PointerEvent::Type::Down)
            overlay_->Tap(pointer->position);
    services_.settings->Flush();
}

bool Engine::Render(RenderDevice& device, Redraw when) {
    RenderList list;
    world_->Render(list);
    ui_->Render(list);
    if (overlay_)
        overlay_->Draw(list, *textures_,
                       {static_cast<float>(ReferenceSize().x), static_cast<float>(ReferenceSize().y)});
    // Comes before the ids are read, so the comparison below uses the textures' ids after the
    // sync.
    textures_->Sync(device);
    // Items without a texture keep id 0.
    std::vector<uint32_t> ids(list.items.size());
    for (size_t i = 0; i < list.items.size(); ++i)
        if (const Texture* t = list.items[i].quad.texture) ids[i] = t->DeviceId();
    // The list is built and compared even if nothing ends up drawn, since this is how a moved or
    // recoloured item is noticed.
    activity_.picture |= list.clear != drawn_.clear || list.items != drawn_.items || ids != drawnIds_;
    if (when == Redraw::WhenChanged && !activity_.Any()) return false;
    device.Submit(list);
    // Kept only after a submit, so the next comparison is with what the device last received, not
    // with a skipped frame.
    drawn_ = std::move(list);
    drawnIds_ = std::move(ids);
    activity_ = {};
    return true;
}

}  // namespace eng
