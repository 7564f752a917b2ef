#pragma once

namespace eng {

class Engine;
class Time;

// Runs every tween. (Skeleton: the tween helper fills this in.)
class TweenManager {
public:
    explicit TweenManager(Engine& engine) : engine_(engine) {}
    // Advances every running tween by the frame's scaled or unscaled time.
    void Step(const Time& time);
    void KillAll();

private:
    Engine& engine_;
};

}  // namespace eng
