#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

#include <string>

namespace trove {

// A plain splash: `DelayTime` seconds after it starts, loads `SceneName` at once.
class SplashScript final : public eng::Component {
    TROVE_COMPONENT(SplashScript)

  public:
    std::string SceneName = "GamePlay";
    float DelayTime = 1.5f;  // seconds of game time

    void NextSceneLoad();
    // Back to the first scene.
    void RetryScene();

  protected:
    void Start() override;

  private:
    eng::Routine DelayedLoad();
};

}  // namespace trove
