#include "app/GameWiring.h"

#include "ads/KarvexServices.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "play/LevelManagerTrove.h"
#include "scenes/Scenes.h"
#include "shell/DailyNotification.h"

namespace app {

std::string GameVersionString() {
    return TROVE_APP_VERSION;
}

void StartGame(eng::Engine& engine, const std::string& firstScene) {
    // Every launch is a new process as far as the game knows, relaunches of the driver included.
    trove::DailyNotification::isOnceDone = false;
    // The level-complete dialog's way home asks the ads layer's rating gate.
    trove::LevelManagerTrove::adsLayer.showRateUs = [](int level) {
        if (trove::KarvexServices* kx = trove::KarvexServices::instance) (void)kx->ShowRateUsDialog(level);
    };
    trove::RegisterScenes(engine.Scenes());
    engine.Scenes().LoadNow(firstScene.empty() ? trove::kSplashScene : firstScene);
}

std::vector<std::string> GameSceneNames() {
    return trove::SceneNames();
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
