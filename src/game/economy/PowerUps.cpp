#include "game/economy/PowerUps.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/prefs/SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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

int PowerUpCount(const eng::SettingsStore& store, const std::string& key) {
    return store.GetInt(key, 0);
}

bool TrySpendPowerUp(eng::SettingsStore& store, const std::string& key) {
    const int count = store.GetInt(key, 0);
    if (count <= 0) return false;
    store.SetInt(key, count - 1);
    return true;
}

void AddToSavedCount(eng::SettingsStore& store, const std::string& key, int amount) {
    const int64_t sum = static_cast<int64_t>(store.GetInt(key, 0)) + amount;
    const int64_t clamped = std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max());
    store.SetInt(key, static_cast<int>(clamped));
}

bool SpendPowerUp(eng::Engine& engine, const std::string& key) {
    const bool spent = TrySpendPowerUp(engine.Settings(), key);
    if (spent) RefreshPowerUpCounters(engine);
    return spent;
}

void AddPowerUps(eng::Engine& engine, const std::string& key, int amount) {
    AddToSavedCount(engine.Settings(), key, amount);
    RefreshPowerUpCounters(engine);
}

void SetPowerUpCount(eng::Engine& engine, const std::string& key, int count) {
    engine.Settings().SetInt(key, std::max(count, 0));
    RefreshPowerUpCounters(engine);
}

}  // namespace trove
