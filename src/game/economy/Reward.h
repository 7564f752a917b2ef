#pragma once

#include "engine/gfx/Texture.h"

#include <string>
#include <string_view>

namespace eng {
class Engine;
}

namespace trove {

// What a reward offer grants: an authored data asset (see RewardCatalog for the file they come
// from). Chests and the daily shop hold them shared, like assets, so a quantity the shop rolls at
// run time is what every holder then grants.
class Reward {
  public:
    enum class Kind { None, Coins, Compass, Magnifier, Timer, Gems };

    explicit Reward(eng::Engine& engine) : engine_(&engine) {}
    virtual ~Reward() = default;
    Reward(const Reward&) = delete;
    Reward& operator=(const Reward&) = delete;

    // Names the asset in the data file.
    std::string id;
    // Units granted; never negative.
    int quantity = 0;
    std::string rewardName;
    std::string rewardDiscription;
    // The large picture shown when the reward is granted, and the small icon; both colour emoji.
    eng::Sprite rewardImage;
    eng::Sprite rewardIcon;
    std::string rewardImageEmoji;
    std::string rewardIconEmoji;

    // Grants the reward once. The base grants nothing.
    virtual void GiveReward() {}
    [[nodiscard]] virtual Kind GetKind() const { return Kind::None; }

  protected:
    [[nodiscard]] eng::Engine& GetEngine() const { return *engine_; }
    // Adds `quantity` to a saved count, then redraws the power-up badges when `refreshPowerUps`.
    void AddToSaved(const std::string& key, bool refreshPowerUps) const;

  private:
    eng::Engine* engine_;
};

// "Coins" += quantity, straight into the saved balance.
class Coins_RewardScriptableObject final : public Reward {
  public:
    using Reward::Reward;
    void GiveReward() override;
    [[nodiscard]] Kind GetKind() const override { return Kind::Coins; }
};

// "COMPASS" += quantity.
class Compass_Reward_ScriptableObject final : public Reward {
  public:
    using Reward::Reward;
    void GiveReward() override;
    [[nodiscard]] Kind GetKind() const override { return Kind::Compass; }
};

// "MAGNIFIER" += quantity.
class Magnifier_Reward_ScriptableObject final : public Reward {
  public:
    using Reward::Reward;
    void GiveReward() override;
    [[nodiscard]] Kind GetKind() const override { return Kind::Magnifier; }
};

// "TIMER" += quantity.
class Timer_Reward_ScriptableObject final : public Reward {
  public:
    using Reward::Reward;
    void GiveReward() override;
    [[nodiscard]] Kind GetKind() const override { return Kind::Timer; }
};

// Shown in chests, grants nothing: the game keeps no gem balance.
class Gems_Reward_ScriptableObject final : public Reward {
  public:
    using Reward::Reward;
    [[nodiscard]] Kind GetKind() const override { return Kind::Gems; }
};

// "coins", "compass", "magnifier", "timer", "gems" as written in the data file; Kind::None for
// anything else.
[[nodiscard]] Reward::Kind RewardKindFromName(std::string_view name);
[[nodiscard]] std::string_view RewardKindName(Reward::Kind kind);

}  // namespace trove
