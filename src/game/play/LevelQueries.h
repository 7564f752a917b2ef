#pragma once

// What the level components ask of the game around them. Each answer has a fallback so a level
// also works in a scene without the game manager (tests, tools).

#include "engine/Engine.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/core/GameState.h"
#include "game/core/PlayerPrefKeys.h"

namespace trove {

// The mode being played; Regular without a game manager.
[[nodiscard]] inline GameMode CurrentGameMode() {
    return GameManager::instance ? GameManager::instance->gamemode : GameMode::Regular;
}

// The saved level number ("Level").
[[nodiscard]] inline int CurrentLevelNumber(eng::Engine& engine) {
    if (GameData::instance) return GameData::instance->GetLevelNumber();
    return engine.Settings().GetInt(GamePlayerPrefKeys::Level, 0);
}

inline void StoreLevelNumber(eng::Engine& engine, int number) {
    if (GameData::instance)
        GameData::instance->SetLevelNumber(number);
    else
        engine.Settings().SetInt(GamePlayerPrefKeys::Level, number);
}

// "TutorialPlayed" is 1: the first level's tutorial has been finished.
[[nodiscard]] inline bool TutorialPlayed(eng::Engine& engine) {
    return engine.Settings().GetInt(LaunchPrefKeys::TutorialPlayed, 0) == 1;
}

}  // namespace trove
