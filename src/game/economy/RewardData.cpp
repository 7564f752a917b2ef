/*
 * Builds the shop's offers, slot count and texts from one JSON document. FromJson resolves reward
 * ids through the catalogue, so the catalogue must be filled before the shop is loaded. Offers
 * that fail a check are dropped one by one, and the slot count is settled last because it depends
 * on how many are left. LoadTexts is a separate way in for callers that need only the texts and
 * have no catalogue.
 */
#include "game/economy/RewardData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"
#include "game/economy/RewardCatalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace trove {

// With a range of 1 to 4, the counts 1, 2 and 3 pass and 4 does not.
bool RewardData::InRange(int units, bool firstSlot) const {
    return firstSlot ? units >= MinNumbers_For_1st_slot && units < MaxNumbers_For_1st_slot
                     : units >= MinNumbers && units < MaxNumbers;
}

namespace {

// A range of at least one value, with no negative unit counts.
bool ReadRange(const nlohmann::json& entry, const char* minName, const char* maxName, int& min, int& max,
               size_t index) {
    // The minimum is raised to 0 before the maximum's default is taken from it, so a missing
    // maximum leaves exactly one value: a minimum of -3 becomes 0, the maximum becomes 1, and only
    // 0 fits. Both outputs are written even when the range is refused, so the caller must discard
    // them on false.
    min = std::max(eng::Get(entry, minName, 1), 0);
    max = eng::Get(entry, maxName, min + 1);
    if (max <= min) {
        eng::LogWarn("Shop: offer {} has {} {} and {} {}, an empty range; dropped", index, minName, min,
                     maxName, max);
        return false;
    }
    return true;
}

}  // namespace

ShopContent ShopContent::Load(eng::Engine& engine, const RewardCatalog& rewards, const std::string& path) {
    const auto asset = engine.GetResources().LoadNow(path);
    if (!asset || !asset->ok || !asset->isJson) {
        eng::LogWarn("Shop: '{}' unreadable ({}); the shop has no offers", path,
                     asset && !asset->error.empty() ? asset->error : "not JSON");
        return {};
    }
    return FromJson(asset->json, rewards);
}

// Unlike Load, this logs nothing on failure and returns the default texts.
ShopContent::Texts ShopContent::LoadTexts(eng::Engine& engine, const std::string& path) {
    const auto asset = engine.GetResources().LoadNow(path);
    if (!asset || !asset->ok || !asset->isJson) return {};
    return TextsFromJson(asset->json);
}

ShopContent::Texts ShopContent::TextsFromJson(const nlohmann::json& document) {
    Texts t;
    const nlohmann::json* texts = eng::Field(document, "texts");
    if (!texts) return t;
    // Each pair holds a pointer into `t`, so the loop writes straight into the result. The field's
    // present value is handed over as the fallback, which keeps the default for a name that is
    // absent.
    for (auto [name, field] : {std::pair{"title", &t.title},
                               {"freeGift", &t.freeGift},
                               {"claim", &t.claim},
                               {"claimed", &t.claimed},
                               {"reroll", &t.reroll},
                               {"rerollHint", &t.rerollHint},
                               {"noVideo", &t.noVideo},
                               {"notEnoughTitle", &t.notEnoughTitle},
                               {"notEnoughText", &t.notEnoughText},
                               {"ok", &t.ok}})
        *field = eng::Get(*texts, name, *field);
    return t;
}

ShopContent ShopContent::FromJson(const nlohmann::json& document, const RewardCatalog& rewards) {
    ShopContent shop;
    shop.texts = TextsFromJson(document);
    const nlohmann::json* list = eng::Field(document, "offers");
    if (!list || !list->is_array()) {
        eng::LogWarn("Shop: the data has no \"offers\" list; the shop has no offers");
        return shop;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        RewardData offer;
        // Both ids are looked up before either is tested, so Find logs each missing one ahead of
        // the line that drops the offer.
        offer.Rewards = rewards.Find(eng::Get(entry, "reward", ""));
        offer.Rewards_for_1st_slot = rewards.Find(eng::Get(entry, "rewardForFirstSlot", ""));
        if (!offer.Rewards || !offer.Rewards_for_1st_slot) {
            eng::LogWarn("Shop: offer {} names a reward the catalogue lacks; dropped", i);
            continue;
        }
        offer.CostMultipliar = eng::Get(entry, "CostMultipliar", 0);
        if (offer.CostMultipliar < 0) {
            eng::LogWarn("Shop: offer {} costs {} a unit; sold for 0 instead", i, offer.CostMultipliar);
            offer.CostMultipliar = 0;
        }
        // The second range is read only if the first is good, so a dropped offer logs one range at
        // most. Offers behind a dropped one move up, so an index in `offers` can be lower than the
        // file index used in the log.
        if (!ReadRange(entry, "MinNumbers", "MaxNumbers", offer.MinNumbers, offer.MaxNumbers, i) ||
            !ReadRange(entry, "MinNumbers_For_1st_slot", "MaxNumbers_For_1st_slot",
                       offer.MinNumbers_For_1st_slot, offer.MaxNumbers_For_1st_slot, i))
            continue;
        offer.picture = eng::Get(entry, "picture", offer.Rewards->rewardIconEmoji.c_str());
        shop.offers.push_back(std::move(offer));
    }
    // Without a "slots" value every kept offer gets a slot. Asking for 6 with 4 offers gives 4,
    // and asking for -1 gives 0.
    const int wanted = eng::Get(document, "slots", static_cast<int>(shop.offers.size()));
    shop.slots = std::clamp(wanted, 0, static_cast<int>(shop.offers.size()));
    if (shop.slots != wanted)
        eng::LogWarn("Shop: {} slots asked for, {} offers there; the shop shows {}", wanted,
                     shop.offers.size(), shop.slots);
    return shop;
}

}  // namespace trove
