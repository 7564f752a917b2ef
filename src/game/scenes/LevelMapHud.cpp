#include "game/scenes/HomeParts.h"

namespace trove {

// PLACEHOLDER until the level map lands.
void BuildLevelMaps(eng::Scene&, UIManagerTrove&, eng::GameObject&, std::vector<eng::LoadStep>&) {}

}  // namespace trove
