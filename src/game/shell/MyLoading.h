#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <memory>

namespace eng {
class AsyncOperation;
namespace ui {
class Image;
}
}  // namespace eng

namespace trove {

// The splash's loading bar: loads "GamePlay" in the background with activation held back, shows
// its progress, and lets the scene switch once the load is ready. When the ads layer loads
// "GamePlay" as its main scene, the bar follows that one load instead: the scene then switches once
// the bar has shown it full and the ads layer's start-up has ended, whichever comes last.
class MyLoading final : public eng::Component {
    TROVE_COMPONENT(MyLoading)

  public:
    // Filled from 0 to 1 with the load; optional.
    eng::Handle<eng::ui::Image> FillBar;
    std::shared_ptr<eng::AsyncOperation> asyncOperation;
    // A load has been started; the bar starts "GamePlay" only once.
    bool LoadingScene = false;
    // The load is the ads layer's; the bar holds it as one of two keys.
    bool heldByAds = false;

    void LoadScene();
    // Follows the stored load's progress again (from scratch).
    void LoadGamePlayScene();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    eng::Routine SceneLoad(std::shared_ptr<eng::AsyncOperation> operation);
    void SetFill(float amount);
    eng::RoutineHandle progress_;
    bool holdsAdsLoad_ = false;
};

}  // namespace trove
