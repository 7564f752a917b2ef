#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

#include <string>

namespace trove {

// `waitTime` seconds after it starts, loads `MainMenuSceneName` at once.
class LoadScene final : public eng::Component {
    TROVE_COMPONENT(LoadScene)

  public:
    std::string MainMenuSceneName = "GamePlay";
    float waitTime = 1.5f;  // seconds of game time

  protected:
    void Start() override;

  private:
    eng::Routine WaitAndLoad();
};

}  // namespace trove
