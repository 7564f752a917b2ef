/*
 * Turns a granted reward into an addition to a saved count: each GiveReward here picks its key and
 * passes it to AddToSaved, which goes through the power-up functions. The name lookups share one
 * table.
 */
#include "game/economy/Reward.h"

#include "engine/Engine.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/economy/PowerUps.h"

#include <array>
#include <utility>

namespace trove {

namespace {
// Read in both directions; a kind without a row here reads as None from its name and is written as
// "none".
constexpr std::array<std::pair<Reward::Kind, std::string_view>, 5> kKindNames{{
    {Reward::Kind::Coins, "coins"},
    {Reward::Kind::Compass, "compass"},
    {Reward::Kind::Magnifier, "magnifier"},
    {Reward::Kind::Timer, "timer"},
    {Reward::Kind::Gems, "gems"},
}};
}  // namespace

void Reward::AddToSaved(const std::string& key, bool refreshPowerUps) const {
    if (refreshPowerUps)
        AddPowerUps(*engine_, key, quantity);
    else
        AddToSavedCount(engine_->Settings(), key, quantity);
}

void Coins_RewardScriptableObject::GiveReward() {
    // Passes false because coins have no power-up badge.
    AddToSaved(GamePlayerPrefKeys::Coins, false);
}

void Compass_Reward_ScriptableObject::GiveReward() {
    AddToSaved(PlayerPrefKeys::compass, true);
}

void Magnifier_Reward_ScriptableObject::GiveReward() {
    AddToSaved(PlayerPrefKeys::magnifier, true);
}

void Timer_Reward_ScriptableObject::GiveReward() {
    AddToSaved(PlayerPrefKeys::timer, true);
}

Reward::Kind RewardKindFromName(std::string_view name) {
    // The match is exact, case included: "Coins" finds no row and gives None.
    for (const auto& [kind, text] : kKindNames)
        if (text == name) return kind;
    return Reward::Kind::None;
}

std::string_view RewardKindName(Reward::Kind kind) {
    for (const auto& [k, text] : kKindNames)
        if (k == kind) return text;
    return "none";
}

}  // namespace trove
