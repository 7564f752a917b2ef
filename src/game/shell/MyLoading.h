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
// its progress, and lets the scene switch once the load is ready. When the ads layer already loads
// "GamePlay" as its main scene, the bar follows that one load instead, and the ads layer lets it
// switch when its start-up ends.
class MyLoading final : public eng::Component {
    TROVE_COMPONENT(MyLoading)

  public:
    // Filled from 0 to 1 with the load; optional.
    eng::Handle<eng::ui::Image> FillBar;
    std::shared_ptr<eng::AsyncOperation> asyncOperation;
    // A load has been started; the bar starts "GamePlay" only once.
    bool LoadingScene = false;
    // The load is the ads layer's: the switch is its to allow.
    bool heldByAds = false;

    void LoadScene();
    // Follows the stored load's progress again (from scratch).
    void LoadGamePlayScene();

  private:
    eng::Routine SceneLoad(std::shared_ptr<eng::AsyncOperation> operation);
    void SetFill(float amount);
    eng::RoutineHandle progress_;
};

}  // namespace trove
