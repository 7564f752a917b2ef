/*
 * Fills the card with a picture and a text, and on enabling schedules the fade that finally
 * deactivates the object. One tween handle is shared by enabling and disabling, so a card shown
 * again starts its time afresh.
 */
#include "game/play/InfoImage.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/ItemsNameHandler.h"

namespace trove {

void InfoImage::SetInfovalues(const std::string& collectedItemCount, eng::Sprite spr, bool useSpriteName,
                              const std::string& spriteName) {
    // Set before the text is looked up, so a card without a text still gets its picture.
    if (eng::ui::Image* picture = img.Resolve()) picture->sprite = std::move(spr);
    eng::ui::Text* text = Txt.Resolve();
    if (!text) return;
    if (useSpriteName) {
        text->SetText(spriteName + "\n" + collectedItemCount);
    } else {
        const ItemsNameHandler* names = ItemsNameHandler::Instance;
        text->SetText(names ? names->GetStringFromList(spriteName) : spriteName);
    }
}

void InfoImage::OnEnable() {
    hide_.Kill();
    auto* group = GetGameObject().GetComponent<eng::ui::CanvasGroup>();
    if (!group) return;
    const eng::Handle<eng::GameObject> self(&GetGameObject());
    // With the default times the fade starts 1.4 s after enabling and the object goes inactive at
    // 1.7 s.
    hide_ = eng::tween::Fade(*group, 0.f, fadeSeconds)
                .SetDelay(visibleSeconds)
                .SetEase(eng::Ease::InQuad)
                .OnComplete([self] {
                    if (eng::GameObject* o = self.Resolve()) o->SetActive(false);
                });
}

void InfoImage::OnDisable() {
    hide_.Kill();
}

}  // namespace trove
