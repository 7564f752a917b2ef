#pragma once

#include "engine/Component.h"

namespace trove {

// Keeps a UI decoration gently alive: it bobs up and down, sways and breathes in alpha on a
// sine of real time, so it moves the same while the game clock is paused.
class IdleMotion final : public eng::Component {
    TROVE_COMPONENT(IdleMotion)

  public:
    float bob = 0.f;      // canvas units either side of the authored position
    float sway = 0.f;     // degrees either side
    float breathe = 0.f;  // alpha taken away at the low point, 0..1
    float period = 3.f;   // seconds for one full swing
    float phase = 0.f;    // 0..1 of a period, so neighbours do not move in step

  protected:
    void Start() override;
    void Update() override;

  private:
    float baseY_ = 0.f;
    float baseAlpha_ = 1.f;
};

}  // namespace trove
