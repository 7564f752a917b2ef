/*
 * Reaches the dot system through the GameManager singleton, looked up afresh on each call, so a
 * missing game manager is tolerated too.
 */
#include "game/modes/MapDots.h"

#include "game/core/GameManager.h"
#include "game/shell/DotSystem.h"

namespace trove {

void RefreshMapDots() {
    const GameManager* game = GameManager::instance;
    DotSystem* dots = game ? game->_dotSystem.Resolve() : nullptr;
    if (!dots) return;
    dots->DotSystemfor_ChalangeMode();
    dots->DotSystemfor_WordLevel();
    dots->DotSystemfor_Hard_ChalangeMode();
}

}  // namespace trove
