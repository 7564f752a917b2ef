#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/modes/EventsInfoScriptable.h"

#include <vector>

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace trove {

// One event card of the events tab: its name, picture and running time, and what it pays.
class EvemtInfoHandler final : public eng::Component {
    TROVE_COMPONENT(EvemtInfoHandler)

  public:
    eng::Handle<eng::ui::Text> eventNameText;
    eng::Handle<eng::ui::Image> eventIcon;
    eng::Handle<eng::ui::Text> eventTimerText;
    std::vector<EventReward> rewards;
    std::vector<RewardImage> sprites;
    EventsInfoScriptable infoScriptable;

    // Writes the event's name, picture and hours (a decimal number) onto the card.
    void LoadData();
    // The picture of a kind of reward; empty when `sprites` has none for it.
    [[nodiscard]] eng::Sprite SpriteFor(RewardTypes reward) const;
};

// The events tab's own display fields. The tab has no behaviour beyond being opened.
class EventsUIManager final : public eng::Component {
    TROVE_COMPONENT(EventsUIManager)

  public:
    eng::Handle<eng::ui::Text> eventNameText;
    eng::Handle<eng::ui::Image> eventIcon;
    eng::Handle<eng::ui::Text> eventTimerText;
    std::vector<EventReward> rewards;
    std::vector<RewardImage> sprites;
};

class EventsManager final : public eng::Component {
    TROVE_COMPONENT(EventsManager)
};

}  // namespace trove
