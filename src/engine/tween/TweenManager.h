#pragma once

#include "engine/Handle.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace eng {

class Engine;
class Object;
class Time;

namespace tween_detail {
class Node;
}

// Runs every tween, once a frame after the routines. Tweens are made by the factories in Tween.h
// and Sequence.h and named by TweenRef; the manager owns them.
//
// Callbacks may start and kill tweens (their own included) while the manager steps: a tween made
// then starts on the next step, except one made by a completion callback, which starts at once
// with the time its predecessor did not use, so chains of tweens do not drift from the clock.
class TweenManager {
  public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every playing tween by the frame's scaled or unscaled time.
    void Step(const Time& time);
    // Ends every tween without completing it.
    void KillAll();
    // Ends every tween on `target` (an object: also those on its components), optionally jumping
    // to the end values and running OnComplete first.
    void Kill(Registry::Id target, bool complete = false);
    void Pause(Registry::Id target);
    void Play(Registry::Id target);
    // Top-level tweens and sequences still running or waiting out a delay (paused ones included).
    [[nodiscard]] size_t ActiveCount() const;
    // Whether any live tween, inside a sequence or not, is on `target` (or one of its components).
    [[nodiscard]] bool IsTweening(Registry::Id target) const;

    // Used by the factories and references.
    // Takes a new tween bound to `target` (which must be live).
    TweenRef Add(std::unique_ptr<tween_detail::Node> node, const Object& target);
    [[nodiscard]] tween_detail::Node* Find(uint64_t id) const;
    void Kill(tween_detail::Node& node, bool complete);
    // Hands a top-level tween that has not started over to a sequence; null when it cannot go.
    std::unique_ptr<tween_detail::Node> Detach(uint64_t id);
    // Random stream of shakes: seeded from the engine's seed, apart from the game's own stream.
    [[nodiscard]] std::minstd_rand& Noise() { return noise_; }
    [[nodiscard]] Engine& GetEngine() const { return engine_; }

  private:
    void Advance(tween_detail::Node& node, double seconds);
    void Collect();
    void Unindex(tween_detail::Node& node);

    Engine& engine_;
    std::vector<std::unique_ptr<tween_detail::Node>> roots_;  // creation order; null: moved away
    std::unordered_map<uint64_t, tween_detail::Node*> index_;
    uint64_t nextId_ = 1;
    int depth_ = 0;  // >0 while stepping or running callbacks: removal waits
    bool carrying_ = false;
    double carrySeconds_ = 0.0;
    TimeMode carryMode_ = TimeMode::Scaled;
    std::minstd_rand noise_;
};

}  // namespace eng
