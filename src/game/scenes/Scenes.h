#pragma once

#include "engine/SceneManager.h"

#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace trove {

inline constexpr const char* kSplashScene = "SplashScene";
inline constexpr const char* kGamePlayScene = "GamePlay";
// The chest opening screen, loaded on top of the current scene.
inline constexpr const char* kRewardDemoScene = "Reward Demo";
// The ads sample: every facade call on a button, and the scene it changes to.
inline constexpr const char* kSampleAdsScene = "SampleSceneForAds";
inline constexpr const char* kKxMainMenuScene = "KX_MainMenu";

// Registers every scene of the game; the app loads kSplashScene first.
void RegisterScenes(eng::SceneManager& scenes);
// The names RegisterScenes registers, in its order.
[[nodiscard]] std::vector<std::string> SceneNames();

// The builders, one file each.
void BuildSplashScene(eng::Scene& scene, eng::LoadSteps& steps);
void BuildGamePlayScene(eng::Scene& scene, eng::LoadSteps& steps);
void BuildRewardDemoScene(eng::Scene& scene, eng::LoadSteps& steps);
// The analytics object of the first scene (the services' mirror, attribution and the LTV hand-over);
// it survives scene changes.
void BuildAnalyticsObject(eng::Scene& scene);
void BuildSampleSceneForAds(eng::Scene& scene, eng::LoadSteps& steps);
void BuildKxMainMenuScene(eng::Scene& scene, eng::LoadSteps& steps);
// The Karvex object (the ads facade, with its settings from the assets), and the game's ads bridge
// that readies it. Both survive scene changes; a copy built with a later scene removes itself.
void BuildKarvexObject(eng::Scene& scene);
void BuildAdsBridge(eng::Scene& scene);

}  // namespace trove
