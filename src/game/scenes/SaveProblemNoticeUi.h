#pragma once

namespace eng {
class Scene;
}

namespace trove {

// Puts the save-problem notice (SaveProblemNotice and its on-screen line, above every screen) among
// the objects that outlive scene changes, once per run.
void BuildSaveProblemNotice(eng::Scene& scene);

}  // namespace trove
