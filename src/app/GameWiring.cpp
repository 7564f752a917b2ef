#include "app/GameWiring.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace app {

std::string GameVersionString() {
    return TROVE_APP_VERSION;
}

void StartGame(eng::Engine& engine) {
    (void)engine;
    eng::LogWarn("The game's scenes are not wired yet");
}

nlohmann::json GameState(eng::Engine& engine) {
    nlohmann::json j;
    j["gamestate"] = "MainMenu";
    j["gamemode"] = "Regular";
    j["level"] = 0;
    j["timescale"] = engine.GetTime().TimeScale();
    return j;
}

}  // namespace app
