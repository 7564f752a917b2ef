#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/tween/Sequence.h"

namespace trove {

// A band of light that sweeps across a button every 3 s: 2 s at rest, then a 1 s sweep of its
// location from 0.24 to 0.75, then back to the start. `location` runs across the button, the band
// just off its left edge at 0.24 and just off its right edge at 0.75; the band is clipped to the
// button's rect.
class ButtonShineEffect final : public eng::Component {
    TROVE_COMPONENT(ButtonShineEffect)

  public:
    // Shine from the first frame on.
    bool FlareStartCheck = true;
    // The shine object (a UI image under a clipping child of the button); made on start when not set.
    eng::Handle<eng::GameObject> shine;
    float location = kFrom;

    static constexpr float kFrom = 0.24f;
    static constexpr float kTo = 0.75f;
    static constexpr float kRestSeconds = 2.f;
    static constexpr float kSweepSeconds = 1.f;

    void SetLocation(float value);

  protected:
    void Start() override;

  private:
    void StartSweep();
    void MakeShine();
    eng::SequenceRef sweep_;
};

}  // namespace trove
