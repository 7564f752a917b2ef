#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <memory>
#include <string>

namespace eng {
class AsyncOperation;
namespace ui {
class Image;
}
}  // namespace eng

namespace trove {

// A loading bar that a scene can use instead of MyLoading; nothing starts it by itself. Start
// `LoadScene()` as a routine: it waits 1 s, loads `SceneToLoad` with activation held back and
// follows the progress, letting the scene in at 90 %.
class Loading final : public eng::Component {
    TROVE_COMPONENT(Loading)

  public:
    std::string SceneToLoad = "Gameplay";
    std::string currentScenaName = "Gameplay";
    eng::Handle<eng::ui::Image> FillBar;
    eng::Handle<eng::GameObject> FirstScene;
    std::shared_ptr<eng::AsyncOperation> asyncOperation;

    [[nodiscard]] eng::Routine LoadScene();
    // Follows the stored load again.
    void LoadGamePlayScene();

  private:
    eng::Routine SceneLoad(std::shared_ptr<eng::AsyncOperation> operation);
};

}  // namespace trove
