#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <string>

namespace eng {
class Scene;
namespace ui {
class Text;
}
}  // namespace eng

namespace trove {

// The cover over the screen while a level loads (the UI manager's loadingPanel). When a level
// cannot be shown it stays up and says so. Lives on a canvas of its own so it covers everything.
class LevelLoadingCover final : public eng::Component {
    TROVE_COMPONENT(LevelLoadingCover)

  public:
    static inline LevelLoadingCover* instance = nullptr;

    eng::Handle<eng::GameObject> panel;  // what is shown and hidden
    eng::Handle<eng::ui::Text> message;  // the fault, when there is one

    void Show();
    void Hide();
    // Up, with `text` under the loading line.
    void ShowFault(const std::string& text);
    [[nodiscard]] bool Showing() const;
    [[nodiscard]] std::string Message() const;

    // Builds the cover (hidden) on a canvas drawn above the rest of the scene's UI.
    static LevelLoadingCover& Build(eng::Scene& scene, int canvasSortingOrder = 100);

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace trove
