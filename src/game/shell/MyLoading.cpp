#include "game/shell/MyLoading.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/ads/Karvex.h"

namespace trove {

namespace {
constexpr const char* kGamePlayScene = "GamePlay";
// A load held back for activation waits at this progress.
constexpr float kReadyProgress = 0.9f;
}  // namespace

void MyLoading::LoadScene() {
    if (LoadingScene) return;
    LoadingScene = true;
    if (eng::ui::Image* bar = FillBar.Resolve()) {
        GetEngine().Tweens().Pause(bar->Id());
        bar->SetFillAmount(0.f);
    }
    // One load of "GamePlay" per launch: a second one would bring the scene up twice.
    const Karvex* kx = Karvex::Instance();
    if (kx && kx->MainMenuLoad() && kx->MainMenuSceneName == kGamePlayScene) {
        asyncOperation = kx->MainMenuLoad();
        heldByAds = true;
        eng::LogInfo("MyLoading: following the ads layer's load of {}", kGamePlayScene);
    } else {
        asyncOperation = GetEngine().Scenes().LoadSceneAsync(kGamePlayScene);
        TROVE_CHECK(asyncOperation);
        asyncOperation->allowSceneActivation = false;
    }
    LoadGamePlayScene();
}

void MyLoading::LoadGamePlayScene() {
    TROVE_CHECK(asyncOperation);
    StopCoroutine(progress_);
    progress_ = StartCoroutine(SceneLoad(asyncOperation));
}

eng::Routine MyLoading::SceneLoad(std::shared_ptr<eng::AsyncOperation> operation) {
    while (!operation->IsDone()) {
        SetFill(operation->Progress());
        if (operation->Progress() >= kReadyProgress) {
            SetFill(1.f);
            // One frame with the bar full on screen, then the switch.
            co_await eng::NextFrame();
            if (!heldByAds) operation->allowSceneActivation = true;
        }
        co_await eng::NextFrame();
    }
    SetFill(1.f);
}

void MyLoading::SetFill(float amount) {
    if (eng::ui::Image* bar = FillBar.Resolve()) bar->SetFillAmount(amount);
}

}  // namespace trove
