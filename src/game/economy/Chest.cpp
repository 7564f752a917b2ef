/*
 * Turns the chest configuration into chest objects and runs the opening of one chest so that an
 * interruption neither loses nor repeats a reward. Loading replaces bad or absent main chests with
 * empty ones, so positions and kinds stay aligned. Opening saves the chest's id and the index of
 * the next reward, each grant advances that index, and finishing deletes both keys. If the keys
 * are still there when the store starts, the remaining rewards are paid directly, without the
 * opening screen.
 */
#include "game/economy/Chest.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/json/Records.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/res/Resources.h"
#include "game/core/SavedKeys.h"
#include "game/economy/Reward.h"
#include "game/economy/RewardCatalog.h"
#include "game/economy/SavedRange.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace trove {

namespace {

constexpr const char* kOwner = "Chests";

// A NaN fails both comparisons and so gets the default as well.
float Point(const nlohmann::json& roll, const char* name, float def) {
    const float value = eng::Get(roll, name, def);
    if (value >= 0.f && value <= 1.f) return value;
    eng::LogWarn("{}: roll point {} = {} is outside 0..1; {} instead", kOwner, name, value, def);
    return def;
}

// Null means an unknown kind, and the caller decides what takes its place. Reward ids that are not
// strings or not in the catalogue are skipped, so later rewards move up an index; the rest keep
// the file's order.
std::shared_ptr<Chest> ReadChest(const nlohmann::json& entry, const RewardCatalog& rewards,
                                 const char* what) {
    auto chest = MakeChest(eng::Get(entry, "kind", ""));
    if (!chest) {
        eng::LogWarn("{}: {} has no known kind (copper, silver or gold)", kOwner, what);
        return nullptr;
    }
    chest->id = eng::Get(entry, "id", "");
    chest->name = eng::Get(entry, "name", chest->id);
    chest->timer = std::max(0, eng::Get(entry, "timer", 0));
    if (const nlohmann::json* list = eng::Field(entry, "rewards"); list && list->is_array())
        for (const auto& id : *list)
            if (id.is_string())
                if (auto reward = rewards.Find(id.get<std::string>()))
                    chest->quantityOfReward.push_back(reward);
    if (chest->quantityOfReward.empty()) eng::LogWarn("{}: {} '{}' grants nothing", kOwner, what, chest->id);
    return chest;
}

}  // namespace

std::shared_ptr<Chest> MakeChest(const std::string& kindName) {
    if (kindName == "copper") return std::make_shared<Copper_Chest_ScriptableObject>();
    if (kindName == "silver") return std::make_shared<Silver_Chest_ScriptableObject>();
    if (kindName == "gold") return std::make_shared<Gold_Chest_ScriptableObject>();
    return nullptr;
}

ChestData ChestData::Load(eng::Engine& engine, const RewardCatalog& rewards, const std::string& path) {
    const auto asset = engine.GetResources().LoadNow(path);
    if (!asset || !asset->ok || !asset->isJson) {
        eng::LogWarn("{}: '{}' unreadable ({}); the chests are empty", kOwner, path,
                     asset && !asset->error.empty() ? asset->error : "not JSON");
        // An empty document takes the same path as a real one, so the defaults come from one
        // place: the checker's own roll points, four slots of 900 seconds, three empty chests and
        // two null bar chests.
        return FromJson(nlohmann::json::object(), rewards);
    }
    return FromJson(asset->json, rewards);
}

ChestData ChestData::FromJson(const nlohmann::json& doc, const RewardCatalog& rewards) {
    ChestData data;
    data.checker = std::make_shared<ChestGiven_and_availbility_Checker>();
    if (const nlohmann::json* roll = eng::Field(doc, "roll"); roll && roll->is_object()) {
        data.checker->CopperProbability = Point(*roll, "CopperProbability", data.checker->CopperProbability);
        data.checker->SilverProbability = Point(*roll, "SilverProbability", data.checker->SilverProbability);
        data.checker->GoldProbability = Point(*roll, "GoldProbability", data.checker->GoldProbability);
    }
    data.slotTimes = eng::Get(doc, "slotTimes", std::vector<int>{900, 900, 900, 900});
    // Forces exactly four entries: {60, 120} becomes {60, 120, 900, 900}, and a longer list is
    // cut. Negative times then become 0.
    data.slotTimes.resize(4, 900);
    for (int& t : data.slotTimes) t = std::max(t, 0);

    static const char* kKinds[] = {"copper", "silver", "gold"};
    const nlohmann::json* list = eng::Field(doc, "chests");
    // The position in the list is the kind's enum value and becomes chestId. A chest of the wrong
    // kind is replaced, not moved: a silver one at position 0 is dropped and an empty copper one
    // takes its place.
    for (int i = 0; i < 3; ++i) {
        std::shared_ptr<Chest> chest;
        if (list && list->is_array() && static_cast<size_t>(i) < list->size())
            chest = ReadChest((*list)[static_cast<size_t>(i)], rewards, "chest");
        if (chest && chest->GetKind() != static_cast<Chest::Kind>(i)) {
            eng::LogWarn("{}: chest {} should be {}; an empty {} chest stands in", kOwner, i, kKinds[i],
                         kKinds[i]);
            chest = nullptr;
        }
        if (!chest) {
            chest = MakeChest(kKinds[i]);
            chest->id = kKinds[i];
            chest->name = kKinds[i];
        }
        chest->chestId = i;
        data.chest.push_back(std::move(chest));
    }
    const nlohmann::json* bar = eng::Field(doc, "barChests");
    for (size_t i = 0; i < 2; ++i)
        if (bar && bar->is_array() && i < bar->size())
            data.barChests[i] = ReadChest((*bar)[i], rewards, "bar chest");
    return data;
}

// --- The hand-over ---------------------------------------------------------------------------------

ChestStore_ScriptableObject* ChestStore_ScriptableObject::Find(eng::Engine& engine) {
    for (eng::Scene* scene : engine.Scenes().LoadedScenes())
        if (auto* store = scene->FindObjectOfType<ChestStore_ScriptableObject>(true)) return store;
    return nullptr;
}

// A null chest saves and loads nothing. The record is written before the scene is requested, so an
// opening cut short while the screen loads can still be paid at the next start.
void ChestStore_ScriptableObject::Open(std::shared_ptr<Chest> chest) {
    if (!chest) return;
    eng::SettingsStore& settings = GetEngine().Settings();
    {
        // Both keys go in one unit, so a new chest id is not saved beside the reward index of an
        // earlier opening.
        const eng::CommitUnit unit(settings);
        settings.SetString(ChestKeys::OpeningChest, chest->id);
        settings.SetInt(ChestKeys::OpeningChestReward, 0);
    }
    selectedChest = std::move(chest);
    eng::LogInfo("ChestStore: opening '{}'", selectedChest->id);
    GetEngine().Scenes().LoadScene(kOpeningScene, eng::LoadMode::Additive);
}

bool ChestStore_ScriptableObject::Grant(int index) {
    if (!selectedChest || index < 0 || static_cast<size_t>(index) >= selectedChest->quantityOfReward.size())
        return false;
    eng::SettingsStore& settings = GetEngine().Settings();
    // The saved index, not the caller, decides what is owed. After Grant(0) the store holds 1, so
    // a second Grant(0) is refused, and so is Grant(2) until Grant(1) has run.
    if (settings.GetString(ChestKeys::OpeningChest) != selectedChest->id ||
        settings.GetInt(ChestKeys::OpeningChestReward, 0) != index) {
        eng::LogWarn("ChestStore: reward {} of '{}' is not the one owed; nothing granted", index,
                     selectedChest->id);
        return false;
    }
    // Payment and index must be saved together: a save between them would pay the reward twice or
    // lose it after a restart.
    const eng::CommitUnit unit(settings);
    // A null reward pays nothing but still advances the index; otherwise the rewards behind it
    // could not be granted.
    if (const auto& reward = selectedChest->quantityOfReward[static_cast<size_t>(index)])
        reward->GiveReward();
    settings.SetInt(ChestKeys::OpeningChestReward, index + 1);
    return true;
}

// Removes the saved record alone; selectedChest keeps pointing at the chest.
void ChestStore_ScriptableObject::Finish() {
    eng::SettingsStore& settings = GetEngine().Settings();
    const eng::CommitUnit unit(settings);
    settings.DeleteKey(ChestKeys::OpeningChest);
    settings.DeleteKey(ChestKeys::OpeningChestReward);
}

// knownChests must be filled before this runs, or a pending opening finds no match and is dropped.
void ChestStore_ScriptableObject::Start() {
    PayInterruptedOpening();
}

void ChestStore_ScriptableObject::PayInterruptedOpening() {
    eng::SettingsStore& settings = GetEngine().Settings();
    if (!settings.HasKey(ChestKeys::OpeningChest)) return;
    const std::string id = settings.GetString(ChestKeys::OpeningChest);
    const auto it =
        std::find_if(knownChests.begin(), knownChests.end(), [&](const auto& c) { return c && c->id == id; });
    // Covers all remaining rewards and the deletion of the record, so they are saved as one step
    // and a restart does not pay part of them again.
    const eng::CommitUnit unit(settings);
    if (it == knownChests.end()) {
        // The id comes from the save and can be of any length, so the log shows at most 64
        // characters of it.
        eng::LogWarn("ChestStore: an opening of '{}' was left half-done, but no such chest exists; dropped",
                     id.substr(0, 64));
    } else {
        const auto& rewards = (*it)->quantityOfReward;
        // The saved index counts rewards already granted: with three rewards and a saved 1,
        // rewards 1 and 2 are paid. It may equal the size, when the last grant was made but Finish
        // did not run; then nothing is left to pay.
        const int from =
            ReadInRange(settings, ChestKeys::OpeningChestReward, 0, static_cast<int>(rewards.size()), 0,
                        static_cast<int>(rewards.size()), TypeName());
        for (size_t i = static_cast<size_t>(from); i < rewards.size(); ++i)
            if (rewards[i]) rewards[i]->GiveReward();
        eng::LogInfo("ChestStore: the opening of '{}' was left half-done; its {} remaining rewards are paid",
                     id, rewards.size() - static_cast<size_t>(from));
    }
    // Reached for an unknown chest too, so its record is not looked up again at every start.
    settings.DeleteKey(ChestKeys::OpeningChest);
    settings.DeleteKey(ChestKeys::OpeningChestReward);
}

}  // namespace trove
