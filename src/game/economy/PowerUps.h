#pragma once

#include <string>

namespace eng {
class Engine;
class SettingsStore;
}  // namespace eng

namespace trove {

// The component that draws the badges of the compass, magnifier and timer buttons from the saved
// counts (the level's compass controller): each count on its badge, or the plus badge at 0. The
// count writers below find it in the loaded scenes, so a change made on a screen without a level
// still changes the saved count and simply redraws nothing.
class PowerUpCounterDisplay {
  public:
    virtual ~PowerUpCounterDisplay() = default;
    virtual void UpdatePowerUpUiiStatus() = 0;
};

// Calls UpdatePowerUpUiiStatus on the first display in the loaded scenes (inactive ones
// included); false when there is none.
bool RefreshPowerUpCounters(eng::Engine& engine);

// The saved count of a power-up ("COMPASS", "MAGNIFIER", "TIMER"), read as a savedrange::Count; a
// missing key reads as 0.
[[nodiscard]] int PowerUpCount(eng::SettingsStore& store, const std::string& key);
// What a power-up button does first: with at least one unit saved, takes exactly one and returns
// true; with none, spends nothing and returns false (the caller then opens the rewarded offer).
[[nodiscard]] bool TrySpendPowerUp(eng::SettingsStore& store, const std::string& key);
// Adds `amount` to a saved count (read, add, write back), stopping at 0 and savedrange::kCountMax.
void AddToSavedCount(eng::SettingsStore& store, const std::string& key, int amount);

// The game changes a power-up count only through these three, which redraw the badges after the
// write (RefreshPowerUpCounters); the caller saves, with whatever else belongs to the same change.
[[nodiscard]] bool SpendPowerUp(eng::Engine& engine, const std::string& key);
void AddPowerUps(eng::Engine& engine, const std::string& key, int amount);
// Sets a count outright (the first compass and magnifier of the chest tutorial), within 0 and
// savedrange::kCountMax.
void SetPowerUpCount(eng::Engine& engine, const std::string& key, int count);

}  // namespace trove
