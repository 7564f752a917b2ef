/*
 * Both entry points end in SceneLoad, which polls one shared operation once a frame until it is
 * done. LoadScene has to have stored that operation before LoadGamePlayScene is called, since the
 * latter only follows it.
 */
#include "game/shell/Loading.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"

namespace trove {

namespace {
constexpr float kReadyProgress = 0.9f;
}

eng::Routine Loading::LoadScene() {
    co_await eng::Wait(1.f);
    asyncOperation = GetEngine().Scenes().LoadSceneAsync(SceneToLoad);
    if (!asyncOperation) co_return;  // the scene manager said why
    asyncOperation->allowSceneActivation = false;
    co_await SceneLoad(asyncOperation);
}

void Loading::LoadGamePlayScene() {
    TROVE_CHECK(asyncOperation);
    StartCoroutine(SceneLoad(asyncOperation));
}

eng::Routine Loading::SceneLoad(std::shared_ptr<eng::AsyncOperation> operation) {
    while (!operation->IsDone()) {
        // The handle is resolved anew each frame, so a missing bar skips the drawing but not the
        // activation below.
        if (eng::ui::Image* bar = FillBar.Resolve()) bar->SetFillAmount(operation->Progress());
        if (operation->Progress() >= kReadyProgress) operation->allowSceneActivation = true;
        co_await eng::NextFrame();
    }
}

}  // namespace trove
