/*
 * Keeps a challenge level button's title, tint, padlock badge and tappable state in step with its
 * authored data. Locking has no flag of its own: LockLevel and UnLockLevel write it into the
 * Button component's `interactable`, and IsLocked reads it back from there.
 */
#include "game/modes/Ch_Button.h"

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/modes/Ch_InfoPanel.h"
#include "game/play/UIManagerTrove.h"

namespace trove {

void Ch_Button::OnEnable() {
    if (eng::ui::Text* title = TitleText.Resolve()) title->SetText(ButtonInfoScriptable.Titile);
}

void Ch_Button::OnButtonClicked() {
    UIManagerTrove* ui = UIManagerTrove::instance;
    SpecialLevelInfoPanel* panel = ui ? ui->Ch_SpInfoPanel.Resolve() : nullptr;
    if (!panel) {
        eng::LogWarn("Ch_Button: no info panel for '{}'", ButtonInfoScriptable.Titile);
        return;
    }
    // Each widget is resolved on its own, so an unset one keeps its old content while the others
    // are still filled.
    if (eng::ui::Text* title = panel->Title.Resolve()) title->SetText(ButtonInfoScriptable.Titile);
    if (eng::ui::Text* text = panel->discription.Resolve()) text->SetText(ButtonInfoScriptable.discription);
    if (eng::ui::Image* picture = panel->popupImage.Resolve())
        if (const eng::ui::Image* own = buttonImage.Resolve()) picture->sprite = own->sprite;
}

void Ch_Button::LockLevel() {
    if (auto* button = GetGameObject().GetComponent<eng::ui::Button>()) button->interactable = false;
    Tint(lockedColor);
    if (eng::GameObject* badge = lockBadge.Resolve()) badge->SetActive(true);
}

void Ch_Button::UnLockLevel() {
    if (auto* button = GetGameObject().GetComponent<eng::ui::Button>()) button->interactable = true;
    Tint(UnlockedColor);
    if (eng::GameObject* badge = lockBadge.Resolve()) badge->SetActive(false);
}

// Without a Button component this reports unlocked, even after LockLevel has tinted the images and
// shown the badge.
bool Ch_Button::IsLocked() const {
    const auto* button = GetGameObject().GetComponent<eng::ui::Button>();
    return button && !button->interactable;
}

void Ch_Button::Tint(eng::Color color) {
    for (const eng::Handle<eng::ui::Image>& handle : allSprites)
        if (eng::ui::Image* image = handle.Resolve()) image->color = color;
}

}  // namespace trove
