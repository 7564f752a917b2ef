#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/core/GameState.h"

#include <string>

namespace trove {

class AreaHolder;

// On a level's root: what the challenge lists show of it, and its areas.
class LevelInfo final : public eng::Component {
    TROVE_COMPONENT(LevelInfo)

  public:
    GameMode gameMode = GameMode::Regular;
    bool ShowInfoPanel = false;
    std::string LevelName;
    std::string LevelDescription;
    eng::Handle<AreaHolder> areaScript;  // on the same object
};

}  // namespace trove
