#pragma once

#include <string>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace trove {

namespace hud {
struct Build;
}

// The texts of the offer panels, read from assets/config/offer_panels.json.
struct OfferPanelsConfig {
    struct PowerUp {
        std::string name;
        std::string detail;
    };
    std::string powerUpsTitle = "Power-Ups";
    PowerUp compass{"Compass", "Its needle points to a hidden object for 30 seconds."};
    PowerUp magnifier{"Magnifier", "Circles a hidden object and takes you right to it."};
    PowerUp timer{"Timer", "Adds extra seconds to the clock of a timed level."};
    std::string watch = "Watch a video";
    std::string reward = "+1 for free";
    std::string treasureTitle = "Treasure Found!";
    std::string treasureText = "Watch a short video to keep what is inside.";
    std::string collect = "Collect";
    std::string noThanks = "No, thanks";
};

// A missing or malformed file logs one line and gives the defaults above.
[[nodiscard]] OfferPanelsConfig LoadOfferPanelsConfig(eng::Engine& engine);

// Builds, under `parent`, the level's power-up panel (inAppPanelManager), the compass and
// magnifier offer (RewardedOfferPanel) and the treasure-box reward panel
// (InGameRewardedItemsManager); all three start closed. The components sit on an object of their
// own that stays on, so they are there to be reached while their panels are hidden.
eng::GameObject& BuildOfferPanels(hud::Build& b, eng::GameObject& parent);

}  // namespace trove
