#pragma once

#include "game/economy/Reward.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}

namespace trove {

// The authored reward assets, read from assets/config/rewards.json:
//   {"rewards": [{"id": "Coins_50", "kind": "coins", "quantity": 50, "rewardName": "...",
//                 "rewardDiscription": "...", "rewardImage": "🪙", "rewardIcon": "🪙"}, ...]}
// Chests and shop offers name the rewards they hand out by id.
class RewardCatalog {
  public:
    static constexpr const char* kPath = "config/rewards.json";

    // An entry without an id, with an unknown kind or a repeated id is skipped with one log line; a
    // negative quantity is read as 0. An unreadable file gives an empty catalogue and one log line.
    [[nodiscard]] static RewardCatalog Load(eng::Engine& engine, const std::string& path = kPath);
    [[nodiscard]] static RewardCatalog FromJson(eng::Engine& engine, const nlohmann::json& document);

    // Null, with one log line, for an id the file does not have.
    [[nodiscard]] std::shared_ptr<Reward> Find(std::string_view id) const;
    // In file order.
    [[nodiscard]] const std::vector<std::shared_ptr<Reward>>& All() const { return rewards_; }
    [[nodiscard]] size_t Size() const { return rewards_.size(); }

  private:
    [[nodiscard]] std::shared_ptr<Reward> Lookup(std::string_view id) const;
    std::vector<std::shared_ptr<Reward>> rewards_;
};

// A reward of `kind` with nothing authored yet; null for Kind::None.
[[nodiscard]] std::shared_ptr<Reward> MakeReward(Reward::Kind kind, eng::Engine& engine);

}  // namespace trove
