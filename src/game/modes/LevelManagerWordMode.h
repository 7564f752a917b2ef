#pragma once

#include "game/flow/LevelManager.h"

namespace trove {

// Where the word manager's level lists are authored (in config/levels.json).
inline constexpr const char* kWordLevelsSection = "LevelManagerWordMode";

// Starts word levels: regular mode with the level run's word flag set. Its lists are indexed by
// word level number, so the entries before kFirstWordLevelNumber are empty.
class LevelManagerWordMode final : public LevelManager {
    TROVE_COMPONENT(LevelManagerWordMode)

  public:
    static inline LevelManagerWordMode* Instance = nullptr;

    // Starts word level number LvlNum.
    void SetlevelByCountSimple(int LvlNum);
    void LevelStart() { LevelSettings(); }
    // The challenge lists and the home screen off.
    void LevelSettings();

    // Puts the authored word levels (listed from the first word level on) at their level numbers.
    void PlaceAtWordNumbers();

  protected:
    // Becomes Instance and reads its lists unless they were given already.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace trove
