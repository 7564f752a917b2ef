#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/gfx/Color.h"
#include "game/modes/InfoHandlerScriptable.h"

#include <vector>

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace trove {

// One challenge level button. Its tap fills the shared info panel (OnButtonClicked) beside the
// mode manager's level start; locking makes it non-interactable and tints its images.
class Ch_Button final : public eng::Component {
    TROVE_COMPONENT(Ch_Button)

  public:
    InfoHandlerScriptable ButtonInfoScriptable;
    eng::Handle<eng::ui::Image> buttonImage;  // its sprite also goes into the info panel
    eng::Handle<eng::ui::Text> TitleText;
    std::vector<eng::Handle<eng::ui::Image>> allSprites;  // what the lock state tints
    eng::Color lockedColor{0.45f, 0.42f, 0.5f, 1.f};
    eng::Color UnlockedColor = eng::Color::White();
    // Shown while the button is locked (the padlock badge), when there is one.
    eng::Handle<eng::GameObject> lockBadge;

    void OnButtonClicked();
    void LockLevel();
    void UnLockLevel();
    [[nodiscard]] bool IsLocked() const;

  protected:
    void OnEnable() override;

  private:
    void Tint(eng::Color color);
};

}  // namespace trove
