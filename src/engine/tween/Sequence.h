#pragma once

#include "engine/tween/Tween.h"

namespace eng {

// A timeline of tweens, intervals and callbacks, run as one tween. A tween put in a sequence is
// driven by it (its own clock, pause and time mode no longer apply); it must not have started.
// Positions are laid out when the sequence starts, so a child's delay and loops may still be set
// after it went in; "forever" inside a sequence counts as once.
class SequenceRef final : public tween_detail::Chain<SequenceRef> {
  public:
    SequenceRef() = default;
    SequenceRef(TweenManager* manager, uint64_t id) : Chain(manager, id) {}

    // After everything so far.
    SequenceRef& Append(TweenRef tween);
    // At the same time as the last thing appended or inserted.
    SequenceRef& Join(TweenRef tween);
    // At `seconds` from the sequence's start, whatever else is there.
    SequenceRef& Insert(float seconds, TweenRef tween);
    SequenceRef& AppendInterval(float seconds);
    // Runs when the sequence passes this point (on every loop).
    SequenceRef& AppendCallback(std::function<void()> fn);

    // So a sequence can go inside another.
    operator TweenRef() const { return {manager_, id_}; }  // NOLINT: a sequence is a tween

  private:
    enum class Place { After, With, At };
    void Put(Place place, float seconds, TweenRef tween);
};

namespace tween {
// An empty sequence that lives and dies with `owner`.
SequenceRef Sequence(Handle<Object> owner);
}  // namespace tween

}  // namespace eng
