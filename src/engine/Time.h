#pragma once

#include <cstdint>

namespace eng {

// The engine's clock. The backend feeds it real frame durations (or the fixed 1/60 s step when
// headless); everything in the game reads time from here.
class Time {
  public:
    // Starts a frame that lasted `unscaledSeconds` of real time.
    void Advance(float unscaledSeconds) {
        unscaledDelta_ = unscaledSeconds;
        delta_ = unscaledSeconds * scale_;
        unscaled_ += unscaledSeconds;
        time_ += delta_;
        ++frame_;
    }

    // Seconds of game time since the last frame (scaled).
    [[nodiscard]] float DeltaTime() const { return delta_; }
    [[nodiscard]] float UnscaledDeltaTime() const { return unscaledDelta_; }
    // Seconds of game time since start (scaled), and of real time.
    [[nodiscard]] double GameTime() const { return time_; }
    [[nodiscard]] double RealTime() const { return unscaled_; }
    [[nodiscard]] float TimeScale() const { return scale_; }
    // 0 pauses game time; routines and tweens on real time go on.
    void SetTimeScale(float scale) { scale_ = scale < 0.f ? 0.f : scale; }
    [[nodiscard]] uint64_t FrameCount() const { return frame_; }

  private:
    float delta_ = 0.f;
    float unscaledDelta_ = 0.f;
    double time_ = 0.0;
    double unscaled_ = 0.0;
    float scale_ = 1.f;
    uint64_t frame_ = 0;
};

}  // namespace eng
