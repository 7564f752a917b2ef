/*
 * Reads and changes saved power-up counts, in two layers. The functions taking a SettingsStore
 * touch only the store; those taking an Engine call them or write the count, then have the first
 * display found redraw its badges.
 */
#include "game/economy/PowerUps.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/SavedNumbers.h"

namespace trove {

bool RefreshPowerUpCounters(eng::Engine& engine) {
    for (eng::Scene* scene : engine.Scenes().LoadedScenes()) {
        if (auto* display = scene->FindObjectOfType<PowerUpCounterDisplay>(true)) {
            display->UpdatePowerUpUiiStatus();
            return true;
        }
    }
    return false;
}

int PowerUpCount(eng::SettingsStore& store, const std::string& key) {
    return ReadSaved(store, key, savedrange::Count);
}

bool TrySpendPowerUp(eng::SettingsStore& store, const std::string& key) {
    const int count = PowerUpCount(store, key);
    // Stopping here keeps the count from going below 0 on the plain SetInt that follows.
    if (count <= 0) return false;
    store.SetInt(key, count - 1);
    return true;
}

void AddToSavedCount(eng::SettingsStore& store, const std::string& key, int amount) {
    AddSaved(store, key, savedrange::Count, amount);
}

bool SpendPowerUp(eng::Engine& engine, const std::string& key) {
    const bool spent = TrySpendPowerUp(engine.Settings(), key);
    // A refused spend changed nothing, so there is nothing to redraw.
    if (spent) RefreshPowerUpCounters(engine);
    return spent;
}

void AddPowerUps(eng::Engine& engine, const std::string& key, int amount) {
    AddToSavedCount(engine.Settings(), key, amount);
    RefreshPowerUpCounters(engine);
}

void SetPowerUpCount(eng::Engine& engine, const std::string& key, int count) {
    WriteSaved(engine.Settings(), key, savedrange::Count, count);
    // Must follow the write, since the display draws from the saved counts.
    RefreshPowerUpCounters(engine);
}

}  // namespace trove
