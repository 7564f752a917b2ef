#pragma once

// Internals shared by the tween factories, sequences and the manager. Game code uses Tween.h.

#include "engine/Handle.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>

namespace eng {

class Object;

namespace tween_detail {

// Shared so that a callback may replace itself (or kill its tween) while it runs.
using Callback = std::shared_ptr<const std::function<void()>>;

// Runs a tween callback; what it throws is logged and stops there.
void Fire(const Callback& callback, const char* what);

// Slack when comparing accumulated frame times with durations, so a 0.1 s tween on a 1/60 s
// clock ends on its 6th frame and not its 7th.
inline constexpr double kTimeSlack = 1e-6;

// What a tween animates. The target handed in is the tween's own, resolved this step, so a track
// may static_cast it to the type its factory was given.
class Track {
  public:
    virtual ~Track() = default;
    // Reads the start values; called once, when the tween's delay is over.
    virtual void Begin(Object& target) { (void)target; }
    // `t` is eased progress: 0 at the start values, 1 at the end values (back eases overshoot).
    virtual void Apply(Object& target, float t) = 0;
};

// A tween or a sequence. Time is a position `pos` in seconds from its creation (delay included)
// that only the manager (top level) or the parent sequence moves; every value shown is a function
// of that position, so sequences may run their children forwards and backwards.
class Node {
  public:
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() = default;

    uint64_t id = 0;
    const Registry* registry = nullptr;
    Registry::Id target;  // the object or component it lives and dies with
    Registry::Id object;  // the game object of `target` (itself when it is one)
    float delay = 0.f;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    TimeMode mode = TimeMode::Scaled;
    Callback onComplete;
    Callback onUpdate;

    double pos = 0.0;
    bool begun = false;  // delay over, start values read
    bool paused = false;
    bool killed = false;
    bool finished = false;   // top level: reached its end, OnComplete ran or is running
    bool done = false;       // inside a sequence: at its end on the sequence's current pass
    Node* parent = nullptr;  // the sequence driving it
    double carry = 0.0;      // seconds its predecessor in a chain did not use
    TimeMode carryMode = TimeMode::Scaled;

    // Seconds of one loop.
    [[nodiscard]] virtual double LoopDuration() const = 0;
    // Delay plus every loop; infinity when it loops forever.
    [[nodiscard]] double Total() const;
    [[nodiscard]] Object* Resolve() const { return registry ? registry->Resolve(target) : nullptr; }
    [[nodiscard]] bool Alive() const { return !killed && !finished; }
    // True when it or a sequence above it has started, so its timing can no longer change.
    [[nodiscard]] bool Locked() const;
    // Progress within its current loop at `at`, direction applied (0..1).
    [[nodiscard]] double UnitAt(double at) const;

    // Shows the state at `to` (0..Total). Going forwards it walks each loop crossed, so a sequence
    // fires what lies between; going backwards it jumps. A gone target kills it silently.
    void Seek(double to);

    virtual void ForEachChild(const std::function<void(Node&)>& fn) { (void)fn; }

  protected:
    virtual void Begin(Object& target) = 0;
    // Moves within one loop from unit progress `from` to `to` (0..1, direction applied).
    virtual void Span(Object& target, double from, double to) = 0;

  private:
    [[nodiscard]] int64_t LoopOf(double played) const;
};

// A timed tween: one track (none for a timer) over `duration` seconds.
class TweenNode final : public Node {
  public:
    TweenNode(std::unique_ptr<Track> track, float seconds);
    [[nodiscard]] double LoopDuration() const override { return duration_; }

  protected:
    void Begin(Object& target) override;
    void Span(Object& target, double from, double to) override;

  private:
    std::unique_ptr<Track> track_;
    double duration_;
};

}  // namespace tween_detail
}  // namespace eng
