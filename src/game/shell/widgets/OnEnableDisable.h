#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

namespace trove {

// Runs authored actions when its object is shown and when it is hidden.
class OnEnableDisable final : public eng::Component {
    TROVE_COMPONENT(OnEnableDisable)

  public:
    eng::Signal<> OnEnableAction;
    eng::Signal<> OnDisableAction;

  protected:
    void OnEnable() override { OnEnableAction.Invoke(); }
    void OnDisable() override { OnDisableAction.Invoke(); }
};

}  // namespace trove
