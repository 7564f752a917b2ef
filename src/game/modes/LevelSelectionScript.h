#pragma once

#include "engine/Component.h"
#include "engine/gfx/Texture.h"

#include <string>
#include <vector>

namespace trove {

// One regular level card as authored.
struct levelData {
    std::string levelName;
    std::string levelNameToShow;
    std::string levelProgressText;
    eng::Sprite leveBg;
    bool isLocked = true;
    int levelID = 0;  // position in the play order, given at start
};

// The regular level map. For now only its level list, in play order, which the game manager
// reads; the cards and the unlock frontier come with the map itself.
class LevelSelectionScript final : public eng::Component {
    TROVE_COMPONENT(LevelSelectionScript)

  public:
    std::vector<levelData> _levelsData;

    [[nodiscard]] const std::vector<levelData>& levelsData() const { return _levelsData; }
};

}  // namespace trove
