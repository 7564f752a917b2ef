/*
 * Turns the authored reward JSON into shared Reward objects that the rest of the game finds by id.
 * Load reads the file and passes its JSON to FromJson, which checks each entry, has MakeReward
 * build the concrete type and then fills in the authored fields. A bad entry costs only itself: it
 * is logged and the loop goes on. Find and the duplicate check both go through Lookup, so they
 * agree on what counts as the same id.
 */
#include "game/economy/RewardCatalog.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/gfx/Textures.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"

#include <nlohmann/json.hpp>

namespace trove {

namespace {

eng::Sprite EmojiSprite(eng::Engine& engine, const std::string& emoji, const std::string& name) {
    if (emoji.empty()) return {};
    eng::Textures& textures = engine.GetTextures();
    return textures.SpriteOf(textures.Emoji(emoji, name));
}

}  // namespace

// There is no default case, so None ends at the null below. FromJson takes that null as an unknown
// kind, which means a new kind needs its own case here or its entries are skipped.
std::shared_ptr<Reward> MakeReward(Reward::Kind kind, eng::Engine& engine) {
    switch (kind) {
        case Reward::Kind::Coins:
            return std::make_shared<Coins_RewardScriptableObject>(engine);
        case Reward::Kind::Compass:
            return std::make_shared<Compass_Reward_ScriptableObject>(engine);
        case Reward::Kind::Magnifier:
            return std::make_shared<Magnifier_Reward_ScriptableObject>(engine);
        case Reward::Kind::Timer:
            return std::make_shared<Timer_Reward_ScriptableObject>(engine);
        case Reward::Kind::Gems:
            return std::make_shared<Gems_Reward_ScriptableObject>(engine);
        case Reward::Kind::None:
            break;
    }
    return nullptr;
}

RewardCatalog RewardCatalog::Load(eng::Engine& engine, const std::string& path) {
    const auto asset = engine.GetResources().LoadNow(path);
    if (!asset || !asset->ok || !asset->isJson) {
        eng::LogWarn("Rewards: '{}' unreadable ({}); no rewards to grant", path,
                     asset && !asset->error.empty() ? asset->error : "not JSON");
        return {};
    }
    return FromJson(engine, asset->json);
}

RewardCatalog RewardCatalog::FromJson(eng::Engine& engine, const nlohmann::json& document) {
    RewardCatalog catalog;
    const nlohmann::json* list = eng::Field(document, "rewards");
    if (!list || !list->is_array()) {
        eng::LogWarn("Rewards: the data has no \"rewards\" list; no rewards to grant");
        return catalog;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string id = eng::Get(entry, "id", "");
        const std::string kindName = eng::Get(entry, "kind", "");
        if (id.empty()) {
            eng::LogWarn("Rewards: entry {} has no id; skipped", i);
            continue;
        }
        // Lookup and not Find, because Find would log a warning for every new id. Only entries
        // already kept are searched, so one skipped for its kind does not block a later entry with
        // the same id.
        if (catalog.Lookup(id) != nullptr) {
            eng::LogWarn("Rewards: '{}' is listed twice; the first one is kept", id);
            continue;
        }
        auto reward = MakeReward(RewardKindFromName(kindName), engine);
        if (!reward) {
            eng::LogWarn("Rewards: '{}' has unknown kind '{}'; skipped", id, kindName);
            continue;
        }
        reward->id = id;
        reward->quantity = eng::Get(entry, "quantity", 0);
        if (reward->quantity < 0) {
            eng::LogWarn("Rewards: '{}' has quantity {}; granting 0 instead", id, reward->quantity);
            reward->quantity = 0;
        }
        reward->rewardName = eng::Get(entry, "rewardName", "");
        reward->rewardDiscription = eng::Get(entry, "rewardDiscription", "");
        reward->rewardImageEmoji = eng::Get(entry, "rewardImage", "");
        // The icon falls back to the image's emoji, so the image has to be read first.
        reward->rewardIconEmoji = eng::Get(entry, "rewardIcon", reward->rewardImageEmoji.c_str());
        reward->rewardImage = EmojiSprite(engine, reward->rewardImageEmoji, id);
        reward->rewardIcon = EmojiSprite(engine, reward->rewardIconEmoji, id);
        // The move empties `reward`, so every field must be set before it. Appending keeps the
        // file order.
        catalog.rewards_.push_back(std::move(reward));
    }
    return catalog;
}

// A linear scan that stays silent on a miss. The caller shares ownership of the catalogue's own
// object, so a change made through the pointer shows up for every other holder.
std::shared_ptr<Reward> RewardCatalog::Lookup(std::string_view id) const {
    for (const auto& reward : rewards_)
        if (reward->id == id) return reward;
    return nullptr;
}

std::shared_ptr<Reward> RewardCatalog::Find(std::string_view id) const {
    auto reward = Lookup(id);
    if (!reward) eng::LogWarn("Rewards: no reward '{}' in the data; nothing to grant", id);
    return reward;
}

}  // namespace trove
