#include "game/shell/MyLoading.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/ads/Karvex.h"

#include <utility>

namespace trove {

namespace {
constexpr const char* kGamePlayScene = "GamePlay";
// A load held back for activation waits at this progress.
constexpr float kReadyProgress = 0.9f;
}  // namespace

void MyLoading::Start() {
    // The ads layer loads the game scene from its first frames; the bar keeps it from switching
    // before the bar has shown it (and while the splash holds its own load back).
    Karvex* kx = Karvex::Instance();
    if (kx && kx->MainMenuSceneName == kGamePlayScene &&
        kx->getcurrentActiveSceneName() == kx->SplashSceneName) {
        kx->HoldMainMenuForSplash();
        holdsAdsLoad_ = true;
    }
}

void MyLoading::OnDestroy() {
    if (!std::exchange(holdsAdsLoad_, false)) return;
    if (Karvex* kx = Karvex::Instance()) kx->ReleaseMainMenuForSplash();
}

void MyLoading::LoadScene() {
    if (LoadingScene) return;
    LoadingScene = true;
    if (eng::ui::Image* bar = FillBar.Resolve()) {
        GetEngine().Tweens().Pause(bar->Id());
        bar->SetFillAmount(0.f);
    }
    // One load of "GamePlay" per launch: a second one would bring the scene up twice.
    Karvex* kx = Karvex::Instance();
    if (holdsAdsLoad_ && kx && kx->MainMenuLoad()) {
        asyncOperation = kx->MainMenuLoad();
        heldByAds = true;
        eng::LogInfo("MyLoading: following the ads layer's load of {}", kGamePlayScene);
    } else {
        // No load of the ads layer to follow: the bar's own, and no key held on the other.
        if (std::exchange(holdsAdsLoad_, false) && kx) kx->ReleaseMainMenuForSplash();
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
            if (!heldByAds) {
                operation->allowSceneActivation = true;
            } else if (std::exchange(holdsAdsLoad_, false)) {
                if (Karvex* kx = Karvex::Instance()) kx->ReleaseMainMenuForSplash();
            }
        }
        co_await eng::NextFrame();
    }
    SetFill(1.f);
}

void MyLoading::SetFill(float amount) {
    if (eng::ui::Image* bar = FillBar.Resolve()) bar->SetFillAmount(amount);
}

}  // namespace trove
