#pragma once

#include "engine/gfx/Texture.h"

#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace trove {

// What an event pays out. The values are the authored format: never renumber.
enum class RewardTypes { coins = 0, gems = 1, tickets = 2 };

struct EventReward {
    RewardTypes reward = RewardTypes::coins;
    int amount = 0;
};

// The picture a kind of reward is shown with.
struct RewardImage {
    RewardTypes reward = RewardTypes::coins;
    eng::Sprite rewardSprite;
};

// One event as authored: its name, picture, how long it runs (hours) and what it pays.
struct EventsInfoScriptable {
    std::string eventName;
    eng::Sprite eventSprite;
    int timeToComplete = 0;
    std::vector<EventReward> rewards;
    // The emoji eventSprite is drawn from.
    std::string eventGlyph;
};

// The events tab's authored content, read from assets/config/events.json.
struct EventsContent {
    std::string title = "Events";
    // Under the hours on the card.
    std::string timeLabel = "hours";
    std::string rewardsLabel = "Rewards";
    std::vector<EventsInfoScriptable> events;
    // The emoji each kind of reward is drawn with, indexed by RewardTypes.
    std::vector<std::string> rewardGlyphs{"🪙", "💎", "🎟️"};
};

// The reward kind named `name` ("coins", "gems", "tickets"); false when there is none.
[[nodiscard]] bool RewardTypeNamed(const std::string& name, RewardTypes& out);

// A missing or malformed file logs one line and gives the defaults (no events). An event or a
// reward that does not read is skipped with a line of its own; the rest still show.
[[nodiscard]] EventsContent LoadEventsContent(eng::Engine& engine);

}  // namespace trove
