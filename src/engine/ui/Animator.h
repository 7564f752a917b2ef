#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::ui {

// A small stand-in for an animation state machine: named triggers, each playing a function
// (usually tweens) on the object.
class Animator final : public Component {
    TROVE_COMPONENT(Animator)

  public:
    using Play = std::function<void(GameObject&)>;

    // Adds or replaces a trigger.
    void AddTrigger(std::string name, Play play);
    // Plays the trigger now; an unknown name logs one line and does nothing.
    void SetTrigger(const std::string& name);
    [[nodiscard]] bool HasTrigger(std::string_view name) const;
    // The last trigger played ("" before any).
    [[nodiscard]] const std::string& LastTrigger() const { return last_; }

  private:
    std::vector<std::pair<std::string, Play>> triggers_;
    std::string last_;
};

}  // namespace eng::ui
