#pragma once

// What the level components ask of the saved progress, with fallbacks for a scene without the
// progress accessor (tests, tools). The mode and the level number are read through PlayContext.

#include "engine/Engine.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/GameData.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/core/PlayerPrefKeys.h"

namespace trove {

inline void StoreLevelNumber(eng::Engine& engine, int number) {
    if (GameData::instance)
        GameData::instance->SetLevelNumber(number);
    else
        engine.Settings().SetInt(GamePlayerPrefKeys::Level, number);
}

// "TutorialPlayed" is exactly 1: the first level's tutorial has been finished. (Other readers
// of the key take any non-zero value; the areas and the level holder ask for 1.)
[[nodiscard]] inline bool TutorialFinished(eng::Engine& engine) {
    return engine.Settings().GetInt(LaunchPrefKeys::TutorialPlayed, 0) == 1;
}

}  // namespace trove
