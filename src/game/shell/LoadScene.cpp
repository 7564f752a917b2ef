/*
 * Start returns at once and leaves the wait to a coroutine, which then asks for the scene.
 */
#include "game/shell/LoadScene.h"

#include "engine/Engine.h"
#include "engine/SceneManager.h"

namespace trove {

void LoadScene::Start() {
    StartCoroutine(WaitAndLoad());
}

eng::Routine LoadScene::WaitAndLoad() {
    co_await eng::Wait(waitTime);
    GetEngine().Scenes().LoadScene(MainMenuSceneName);
}

}  // namespace trove
