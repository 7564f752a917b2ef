#pragma once

namespace eng {
class Engine;
}

namespace trove {

class AreaHolder;

// Mends a regular level's saved counts when it starts, from the objects saved as taken (their
// "_IsTaken" keys), so a save torn by an older version (the object taken but not counted) plays
// on to its end:
//   "totalHiddenObjectsFound Level N" = the taken objects;
//   "Level_Progress_N" (or "WordLevelProgress_N") = the taken objects, except that a finished level
//     replayed with nothing taken keeps its full count;
//   each "Level: N : <name>Collected" = the taken objects of that name;
//   "Level_<N+1>PickedItems", a lifetime count, is raised to the taken objects when below.
// All of it is one unit of commit; what changed is logged. An area opening or a level's end that
// the healed count calls for follows when the level is set up.
void HealLevelCounts(eng::Engine& engine, const AreaHolder& holder, int n, bool wordLevel);

}  // namespace trove
