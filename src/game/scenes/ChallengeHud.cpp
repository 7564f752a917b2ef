#include "game/scenes/HomeParts.h"

namespace trove {

// PLACEHOLDER until the challenge lists land.
void BuildChallengeLists(eng::Scene&, UIManagerTrove&, eng::GameObject&, std::vector<eng::LoadStep>&) {}

}  // namespace trove
