#pragma once

namespace trove {

// The challenge, hard-challenge and word-level dots, refreshed each time a level map becomes
// active; nothing when the scene has no dot system.
void RefreshMapDots();

}  // namespace trove
