#pragma once

#include "game/core/GameState.h"

namespace trove {

// Opens the home screen's challenge tab on the list of `mode` (special or hard), as the miss-out
// buttons and the list's own switch buttons do.
void OpenChallengeTab(GameMode mode);
// Shows the list of `mode` in the challenge tab, with the switch buttons' looks to match.
void SwitchChallengeList(GameMode mode);

}  // namespace trove
