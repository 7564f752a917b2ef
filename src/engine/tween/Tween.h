#pragma once

#include "engine/Handle.h"
#include "engine/tween/Ease.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>

namespace eng {

class GameObject;
class Object;
class TweenManager;

// Restart jumps back to the start values at each loop; Yoyo runs every other loop backwards.
enum class LoopType { Restart, Yoyo };
// Scaled follows game time (stops at time scale 0); Unscaled follows real time, for panels that
// animate while the game is paused.
enum class TimeMode { Scaled, Unscaled };

namespace tween_detail {

class Node;

// What every tween reference can do; the chain wrappers below return the reference itself.
// A reference to a tween that has ended (finished, killed, target gone) is harmless: setters do
// nothing and queries say it is not active.
class RefCore {
  public:
    // Alive: not finished, not killed, its target not gone. True while it waits out its delay.
    [[nodiscard]] bool IsActive() const;
    // Active and not paused.
    [[nodiscard]] bool IsPlaying() const;
    // Seconds for all its loops, delay excluded; infinity when it loops forever; 0 once it is gone.
    [[nodiscard]] float Duration() const;
    // Seconds played since its delay ended, all loops counted.
    [[nodiscard]] float Elapsed() const;
    [[nodiscard]] uint64_t Id() const { return id_; }
    [[nodiscard]] TweenManager* Manager() const { return manager_; }

  protected:
    RefCore() = default;
    RefCore(TweenManager* manager, uint64_t id) : manager_(manager), id_(id) {}

    void DoSetEase(Ease ease) const;
    void DoSetDelay(float seconds) const;
    void DoSetLoops(int count, LoopType type) const;
    void DoSetUpdate(TimeMode mode) const;
    void DoOnComplete(std::function<void()> fn) const;
    void DoOnUpdate(std::function<void()> fn) const;
    void DoKill(bool complete) const;
    void DoPause() const;
    void DoPlay() const;
    [[nodiscard]] Node* Find() const;

    TweenManager* manager_ = nullptr;
    uint64_t id_ = 0;
};

// Chain methods shared by tweens and sequences, so a chain reads like a sentence:
//   tween::Scale(obj, 1.3f, 0.5f).SetEase(Ease::OutQuad).OnComplete([] { ... });
template <typename Self>
class Chain : public RefCore {
  public:
    // Default Linear.
    Self& SetEase(Ease ease) {
        DoSetEase(ease);
        return self();
    }
    // Seconds of waiting before it starts (and reads its start values). Default 0.
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // Number of runs; -1 loops forever. Default 1. Inside a sequence, forever counts as once.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        DoSetLoops(count, type);
        return self();
    }
    // Default Scaled. A tween inside a sequence follows the sequence's clock.
    Self& SetUpdate(TimeMode mode) {
        DoSetUpdate(mode);
        return self();
    }
    // Runs once, after the final value has been applied. Not on Kill() unless asked to complete.
    Self& OnComplete(std::function<void()> fn) {
        DoOnComplete(std::move(fn));
        return self();
    }
    // Runs after every step that applied a value.
    Self& OnUpdate(std::function<void()> fn) {
        DoOnUpdate(std::move(fn));
        return self();
    }
    // Ends it now; with `complete`, first jumps to the end values and runs OnComplete.
    Self& Kill(bool complete = false) {
        DoKill(complete);
        return self();
    }
    Self& Pause() {
        DoPause();
        return self();
    }
    Self& Play() {
        DoPlay();
        return self();
    }

  protected:
    using RefCore::RefCore;

  private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace tween_detail

// A small value naming one tween (manager + id); copy it freely.
class TweenRef final : public tween_detail::Chain<TweenRef> {
  public:
    TweenRef() = default;
    TweenRef(TweenManager* manager, uint64_t id) : Chain(manager, id) {}
};

// Factories. Start values are read when the tween starts (after its delay), so a "move to" stays
// right inside a sequence. The tween lives and dies with its target: once the target is destroyed
// the tween ends silently at the next step.
namespace tween {

// World position (world units) to `worldTo` over `seconds`.
TweenRef Move(GameObject& target, glm::vec2 worldTo, float seconds);
// Position relative to the parent.
TweenRef LocalMove(GameObject& target, glm::vec2 localTo, float seconds);
// Local scale.
TweenRef Scale(GameObject& target, glm::vec2 to, float seconds);
TweenRef Scale(GameObject& target, float to, float seconds);
// World rotation in degrees, counter-clockwise, taken literally: 0 -> 360 is one full turn.
TweenRef Rotate(GameObject& target, float degrees, float seconds);
// Shakes the local scale toward start + `punch` and back, `vibrato` swings a second, each
// rebound reaching `elasticity` (0..1) of the swing past the start. Ends on the start value.
TweenRef PunchScale(GameObject& target, glm::vec2 punch, float seconds, int vibrato = 10,
                    float elasticity = 1.f);
// The same on the local position (world units).
TweenRef PunchPosition(GameObject& target, glm::vec2 punch, float seconds, int vibrato = 10,
                       float elasticity = 1.f);
// Jitters the local position by up to `strength` world units in random directions, fading out;
// ends on the start value. Directions come from the manager's own random stream.
TweenRef Shake(GameObject& target, float strength, float seconds, int vibrato = 10);
// Any float: `get` is read at the start, `set` is called each step. Bound to `target`'s lifetime.
TweenRef To(Handle<Object> target, std::function<float()> get, std::function<void(float)> set, float to,
            float seconds);
// An empty tween used as a timer: `tween::Delay(owner, 1.5f).OnComplete(...)`.
TweenRef Delay(Handle<Object> owner, float seconds);

}  // namespace tween
}  // namespace eng
