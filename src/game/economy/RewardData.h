#pragma once

#include "game/economy/Reward.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace trove {

class RewardCatalog;

// One offer of the daily shop. The shop's slots 1 and up sell `Rewards` for coins; slot 0 hands
// out `Rewards_for_1st_slot` as the day's free gift. Unit ranges have an exclusive upper bound.
struct RewardData {
    std::shared_ptr<Reward> Rewards;
    std::shared_ptr<Reward> Rewards_for_1st_slot;
    // Coins per unit.
    int CostMultipliar = 0;
    int MinNumbers = 1, MaxNumbers = 2;
    int MinNumbers_For_1st_slot = 1, MaxNumbers_For_1st_slot = 2;
    // Price of the rolled quantity: Rewards.quantity * CostMultipliar.
    int totalcost = 0;
    // The offer's picture, a colour emoji.
    std::string picture;

    // True when `units` lies in the range of slot 0 (`firstSlot`) or of the other slots.
    [[nodiscard]] bool InRange(int units, bool firstSlot) const;
};

// The shop's authored data, read from assets/config/shop.json:
//   {"slots": 4,
//    "offers": [{"reward": "Shop_Compass", "rewardForFirstSlot": "Gift_Compass", "picture": "🧭",
//                "CostMultipliar": 40, "MinNumbers": 1, "MaxNumbers": 4,
//                "MinNumbers_For_1st_slot": 1, "MaxNumbers_For_1st_slot": 3}, ...],
//    "texts": {"title": "...", "claim": "Claim", ...}}
// Offer index = position in the list; offer 0 is the coin offer. Rewards are named by their id in
// the reward catalogue.
struct ShopContent {
    struct Texts {
        std::string title = "Today's Offers";
        std::string freeGift = "Free Gift";
        std::string claim = "Claim";
        std::string claimed = "Claimed";
        std::string reroll = "New Offers";
        std::string rerollHint = "Watch a video";
        std::string noVideo = "No video right now. Try again later.";
        std::string notEnoughTitle = "Not Enough Coins";
        std::string notEnoughText = "Find hidden objects in the levels to earn more coins.";
        std::string ok = "OK";
    };

    static constexpr const char* kPath = "config/shop.json";

    int slots = 0;
    std::vector<RewardData> offers;
    Texts texts;

    // An offer naming no reward, or an empty or reversed unit range, is dropped with a log line (a
    // negative price or unit count reads as 0); the slot count is cut to the offers there are. An
    // unreadable file gives a shop with no slots and one log line.
    [[nodiscard]] static ShopContent Load(eng::Engine& engine, const RewardCatalog& rewards,
                                          const std::string& path = kPath);
    [[nodiscard]] static ShopContent FromJson(const nlohmann::json& document, const RewardCatalog& rewards);
    // Only the texts; the defaults above for those the file lacks.
    [[nodiscard]] static Texts LoadTexts(eng::Engine& engine, const std::string& path = kPath);
    [[nodiscard]] static Texts TextsFromJson(const nlohmann::json& document);
};

}  // namespace trove
