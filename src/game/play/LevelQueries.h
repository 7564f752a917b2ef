#pragma once

// What the level components ask of the saved progress, with fallbacks for a scene without the
// progress accessor (tests, tools). The mode and the level number are read through PlayContext.

#include "engine/Engine.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/GameData.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/core/SavedNumbers.h"

namespace trove {

inline void StoreLevelNumber(eng::Engine& engine, int number) {
    if (GameData::instance)
        GameData::instance->SetLevelNumber(number);
    else
        WriteSaved(engine.Settings(), GamePlayerPrefKeys::Level, savedrange::LevelNumber, number);
}

// "TutorialPlayed" is set: the first level's tutorial has been finished.
[[nodiscard]] inline bool TutorialFinished(eng::Engine& engine) {
    return ReadSavedFlag(engine.Settings(), LaunchPrefKeys::TutorialPlayed);
}

}  // namespace trove
