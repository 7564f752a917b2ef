#include "game/scenes/Scenes.h"

namespace trove {

void RegisterScenes(eng::SceneManager& scenes) {
    scenes.Register(kSplashScene, BuildSplashScene);
    scenes.Register(kGamePlayScene, BuildGamePlayScene);
    scenes.Register(kRewardDemoScene, BuildRewardDemoScene);
}

}  // namespace trove
