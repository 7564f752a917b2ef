#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace trove {

// Tells the player, once a run, when progress cannot be saved (the device is out of space): a toast
// through the platform and a line on screen. The store keeps what it could not write and writes it
// once there is room again, so there is nothing for the player to do but free some space.
class SaveProblemNotice final : public eng::Component {
    TROVE_COMPONENT(SaveProblemNotice)

  public:
    static inline const std::string kText = "Your progress cannot be saved right now. Free some space.";

    // The on-screen line, shown once and hidden by itself; may be empty.
    eng::Handle<eng::GameObject> Line;

    // Whether the player has been told in this run.
    [[nodiscard]] bool Told() const { return told_; }

  protected:
    void Update() override;

  private:
    bool told_ = false;
};

}  // namespace trove
