/*
 * Waits out a game-time delay in a coroutine begun in Start, then loads the configured scene; a
 * separate method returns to the splash scene.
 */
#include "game/shell/SplashScript.h"

#include "engine/Engine.h"
#include "engine/SceneManager.h"

namespace trove {

void SplashScript::Start() {
    StartCoroutine(DelayedLoad());
}

eng::Routine SplashScript::DelayedLoad() {
    co_await eng::Wait(DelayTime);
    NextSceneLoad();
}

void SplashScript::NextSceneLoad() {
    GetEngine().Scenes().LoadScene(SceneName);
}
void SplashScript::RetryScene() {
    GetEngine().Scenes().LoadScene("SplashScene");
}

}  // namespace trove
