/*
 * Fills an event card from its infoScriptable, skipping a widget whose handle does not resolve,
 * and finds reward pictures by a linear search in which the first match wins.
 */
#include "game/modes/EventsUIManager.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace trove {

void EvemtInfoHandler::LoadData() {
    if (eng::ui::Text* name = eventNameText.Resolve()) name->SetText(infoScriptable.eventName);
    if (eng::ui::Image* icon = eventIcon.Resolve()) icon->sprite = infoScriptable.eventSprite;
    if (eng::ui::Text* timer = eventTimerText.Resolve())
        timer->SetText(std::to_string(infoScriptable.timeToComplete));
}

eng::Sprite EvemtInfoHandler::SpriteFor(RewardTypes reward) const {
    for (const RewardImage& image : sprites)
        if (image.reward == reward) return image.rewardSprite;
    return {};
}

}  // namespace trove
