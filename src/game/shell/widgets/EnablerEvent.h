#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

namespace trove {

// Put on a panel that shows the daily missions: each time it is shown the missions reload their
// start-up data, so a day that changed while the panel was hidden is shown right. The scene
// connects StartupData to DailyRewardManager::StartupData.
class EnablerEvent final : public eng::Component {
    TROVE_COMPONENT(EnablerEvent)

  public:
    eng::Signal<> StartupData;

  protected:
    void OnEnable() override { StartupData.Invoke(); }
};

}  // namespace trove
