#include "app/GameWiring.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "scenes/Scenes.h"

namespace app {

std::string GameVersionString() {
    return TROVE_APP_VERSION;
}

void StartGame(eng::Engine& engine) {
    trove::RegisterScenes(engine.Scenes());
    engine.Scenes().LoadNow(trove::kSplashScene);
}

nlohmann::json GameState(eng::Engine& engine) {
    nlohmann::json j;
    // Between scenes there is no game manager: the state then reads as a fresh one would.
    const trove::GameManager* gm = trove::GameManager::instance;
    const auto state = gm ? gm->gamestate : trove::GameState::MainMenu;
    const auto mode = gm ? gm->gamemode : trove::GameMode::Regular;
    j["gamestate"] = std::string(trove::GameStateName(state));
    j["gamestate_value"] = static_cast<int>(state);
    j["gamemode"] = std::string(trove::GameModeName(mode));
    j["gamemode_value"] = static_cast<int>(mode);
    j["level"] = trove::GameData::instance ? trove::GameData::instance->GetLevelNumber()
                                           : engine.Settings().GetInt("Level", 1);
    j["timescale"] = engine.GetTime().TimeScale();
    return j;
}

}  // namespace app
