#pragma once

#include "game/flow/LevelManager.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class SettingsStore;
}

namespace trove {

// Where the regular manager's level lists are authored.
inline constexpr const char* kLevelListsFile = "config/levels.json";
inline constexpr const char* kRegularLevelsSection = "SimpleLevels_LevelManager";

// The play order as stored: the names between the commas, nothing trimmed.
[[nodiscard]] std::vector<std::string> SplitLevelOrder(std::string_view order);

// The regular mode's level manager.
class SimpleLevels_LevelManager final : public LevelManager {
    TROVE_COMPONENT(SimpleLevels_LevelManager)

  public:
    static inline SimpleLevels_LevelManager* Instance = nullptr;

    std::vector<std::string> LevelOrderStrings;  // the stored order, split
    std::vector<LevelPathAndNames> tempOrder, tempOrignalLevelOrder, templevelsData;

    // Starts regular level LvlNum (editor index); the level map calls it.
    void SetlevelByCountSimple(int LvlNum);
    // Starts the first level of the play order; the very first run calls it.
    void SetTutorialLevel();
    // Regular mode on, the home and challenge screens off.
    void LevelSettings();
    void LevelStart() { LevelSettings(); }

    // The stored "LevelOrderPrefs". The first time it is needed it is written from remote
    // configuration's order and never again, so a later remote change does not reorder a player's
    // levels.
    [[nodiscard]] static std::string FrozenLevelOrder(eng::SettingsStore& store);

  protected:
    // Becomes Instance and reads its level lists unless they were given already.
    void Awake() override;
    void OnDestroy() override;

  private:
    uint64_t firstLevelId_ = 0;
};

}  // namespace trove
