/*
 * Keeps one table that pairs scene names with their builders and derives both the registration and
 * the list of names from it, so the two agree in content and order.
 */
#include "game/scenes/Scenes.h"

namespace trove {

namespace {
const std::vector<std::pair<const char*, eng::SceneBuilder>>& Builders() {
    // Filled on the first call and kept for the run, so the returned reference stays valid.
    static const std::vector<std::pair<const char*, eng::SceneBuilder>> builders = {
        {kSplashScene, BuildSplashScene},         {kGamePlayScene, BuildGamePlayScene},
        {kRewardDemoScene, BuildRewardDemoScene}, {kSampleAdsScene, BuildSampleSceneForAds},
        {kKxMainMenuScene, BuildKxMainMenuScene},
    };
    return builders;
}
}  // namespace

void RegisterScenes(eng::SceneManager& scenes) {
    for (const auto& [name, builder] : Builders()) scenes.Register(name, builder);
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Builders()) names.emplace_back(name);
    return names;
}

}  // namespace trove
