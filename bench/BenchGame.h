#pragma once

// The running game the frame benchmarks measure: a fresh data folder, the first-run tutorials
// already behind the player, and a regular level loaded through the regular level manager.

#include "app/Runtime.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/world/Camera.h"
#include "engine/world/WorldSystem.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "play/LevelManagerTrove.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bench {

// The largest shipped level (by file and by art). Remote configuration's first-level test picks
// it over its shorter first-level variant; with no remote configuration here, both lists point at
// it for the run.
inline constexpr const char* kLargestLevel = "Island";

inline void StepSeconds(app::Runtime& rt, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60.f); i < n; ++i) rt.Step();
}

// A fresh install's game in an empty data folder of that name under the temporary folder, past its
// first three seconds; null when it cannot start.
inline std::unique_ptr<app::Runtime> FreshGame(const std::string& name) {
    eng::logging::Setup("", false);
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    app::RuntimeOptions options;
    options.dataDir = dir.string();
    options.assetsDir = TROVE_ASSETS_DIR;
    std::string error;
    auto rt = app::Runtime::Create(options, error);
    if (!rt) return rt;
    // A player closes the launch and between-level ads; one left on screen would hold the game.
    rt->SetAdsPlayer(true);
    StepSeconds(*rt, 3.f);
    return rt;
}

// Null when the game or the level cannot be had.
inline std::unique_ptr<app::Runtime> GameInLevel(const std::string& level = kLargestLevel) {
    auto rt = FreshGame("trove-bench-" + level);
    if (!rt) return nullptr;
    std::string error;
    // A player past the first level's and the compass's tutorials.
    eng::SettingsStore& store = rt->Engine().Settings();
    store.SetInt("TutorialPlayed", 1);
    store.SetInt("CompassTutorialPlayed", 1);
    store.Save();
    if (!rt->Relaunch(error)) return nullptr;
    // The start-up releases the game scene 5 s after its hand-off, and a launch ad may come first.
    StepSeconds(*rt, 9.f);

    auto* regular = trove::SimpleLevels_LevelManager::Instance;
    if (!regular) return nullptr;
    int index = -1;
    for (size_t i = 0; i < regular->withCloudsLevels.size(); ++i)
        if (regular->withCloudsLevels[i].levelName == level) index = static_cast<int>(i);
    if (index < 0) return nullptr;
    const std::string path = "levels/" + level;
    for (auto* list : {&regular->withCloudsLevelsPath, &regular->withCloudsLevelsPath_oldFirstLevel})
        if (static_cast<size_t>(index) < list->size()) (*list)[static_cast<size_t>(index)] = path;
    // As the home screen's play button starts a level.
    if (auto* game = trove::GameManager::instance) game->SetGameMode(trove::GameMode::Regular);
    regular->SetlevelByCountSimple(index);
    StepSeconds(*rt, 6.f);
    auto* run = trove::LevelManagerTrove::instance;
    if (!run || run->activeHiddenObjectList.empty()) return nullptr;
    return rt;
}

// The first open object still to find, or null.
inline eng::GameObject* NextToFind() {
    auto* run = trove::LevelManagerTrove::instance;
    if (!run) return nullptr;
    for (const auto& h : run->activeHiddenObjectList)
        if (eng::GameObject* o = h.Resolve()) return o;
    return nullptr;
}

inline eng::Camera* MainCamera(app::Runtime& rt) {
    return rt.Engine().World().MainCamera();
}

}  // namespace bench
