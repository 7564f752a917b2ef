#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>

namespace eng {
class GameObject;
class TouchCamera;
}  // namespace eng

namespace trove {

// A treasure box in the level that the player can tap. Needs a collider on its object; the touch
// camera's pick reports the tap. While the reward panel is open a tap does nothing.
class TreasureBox_OnClick final : public eng::Component {
    TROVE_COMPONENT(TreasureBox_OnClick)

  public:
    // The box was tapped.
    void OnClick();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnPick(eng::GameObject& hit);

    eng::Handle<eng::TouchCamera> camera_;
    uint64_t pickId_ = 0;
};

}  // namespace trove
