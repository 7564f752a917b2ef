#pragma once

#include "engine/SceneManager.h"

#include <vector>

namespace eng {
class Scene;
}

namespace trove {

inline constexpr const char* kSplashScene = "SplashScene";
inline constexpr const char* kGamePlayScene = "GamePlay";
// The chest opening screen, loaded on top of the current scene.
inline constexpr const char* kRewardDemoScene = "Reward Demo";

// Registers every scene of the game; the app loads kSplashScene first.
void RegisterScenes(eng::SceneManager& scenes);

// The builders, one file each.
void BuildSplashScene(eng::Scene& scene, std::vector<eng::LoadStep>& steps);
void BuildGamePlayScene(eng::Scene& scene, std::vector<eng::LoadStep>& steps);
void BuildRewardDemoScene(eng::Scene& scene, std::vector<eng::LoadStep>& steps);
// The analytics object of the first scene (the services' mirror, attribution and the LTV hand-over);
// it survives scene changes.
void BuildAnalyticsObject(eng::Scene& scene);

}  // namespace trove
