#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/gfx/Texture.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace trove {

class Reward;
class RewardCatalog;

// A box of rewards, granted in order: an authored data asset.
class Chest {
  public:
    enum class Kind { Copper = 0, Silver = 1, Gold = 2 };

    virtual ~Chest() = default;

    // Names the chest in the data file and in a save of an opening under way.
    std::string id;
    std::string name;
    // Seconds a slot takes to unlock it.
    int timer = 0;
    // Its index in the chest manager's list.
    int chestId = 0;
    eng::Sprite chestImage;
    std::vector<std::shared_ptr<Reward>> quantityOfReward;

    // Nothing to do in any kind: the opening screen grants the rewards.
    virtual void OpenChest() {}
    [[nodiscard]] virtual Kind GetKind() const = 0;
};

class Copper_Chest_ScriptableObject final : public Chest {
  public:
    [[nodiscard]] Kind GetKind() const override { return Kind::Copper; }
};
class Silver_Chest_ScriptableObject final : public Chest {
  public:
    [[nodiscard]] Kind GetKind() const override { return Kind::Silver; }
};
class Gold_Chest_ScriptableObject final : public Chest {
  public:
    [[nodiscard]] Kind GetKind() const override { return Kind::Gold; }
};

// The roll's three points on [0, 1] and the count of filled slots.
struct ChestGiven_and_availbility_Checker {
    int totalEquipedSlots = 0;
    float CopperProbability = 0.2f;
    float SilverProbability = 0.6f;
    float GoldProbability = 0.9f;
    void CompareValues(float) {}
};

// The authored chests, from assets/config/chests.json:
//   {"roll": {"CopperProbability": 0.2, "SilverProbability": 0.6, "GoldProbability": 0.9},
//    "slotTimes": [900, 900, 900, 900],
//    "chests": [{"id": "Copper", "kind": "copper", "name": "...", "timer": 900,
//                "rewards": ["Coins_25", ...]}, ...],   copper, silver, gold in that order
//    "barChests": [{...}, {...}]}                        the missions bar's first and second
// Rewards are named by their ids in the reward catalogue.
struct ChestData {
    static constexpr const char* kPath = "config/chests.json";

    // By chestId: 0 copper, 1 silver, 2 gold. Always three (an unreadable one is empty, logged).
    std::vector<std::shared_ptr<Chest>> chest;
    std::array<std::shared_ptr<Chest>, 2> barChests;
    std::shared_ptr<ChestGiven_and_availbility_Checker> checker;
    std::vector<int> slotTimes;

    [[nodiscard]] static ChestData Load(eng::Engine& engine, const RewardCatalog& rewards,
                                        const std::string& path = kPath);
    [[nodiscard]] static ChestData FromJson(const nlohmann::json& doc, const RewardCatalog& rewards);
};

// "copper", "silver", "gold"; null for anything else.
[[nodiscard]] std::shared_ptr<Chest> MakeChest(const std::string& kindName);

// The hand-over of the chest to open to the opening screen ("Reward Demo"), and the saved record
// of an opening under way.
class ChestStore_ScriptableObject final : public eng::Component {
    TROVE_COMPONENT(ChestStore_ScriptableObject)

  public:
    std::shared_ptr<Chest> selectedChest;
    // Fired when the opening screen closes; true when it granted coins (the coin counter then has
    // news to show).
    eng::Signal<bool> Closed;
    // Every chest an opening may name, so one left half-done can be paid at the next start.
    std::vector<std::shared_ptr<Chest>> knownChests;

    // Hands `chest` to the opening screen and loads it on top. Saves the opening, so call it in the
    // unit of commit that takes the chest from where it was.
    void Open(std::shared_ptr<Chest> chest);
    // Grants reward `index` of the selected chest if it is the next one owed (saved with it as one
    // unit); false when it was granted already or is not the selected chest's.
    bool Grant(int index);
    // The opening is over: its record goes.
    void Finish();

    // The store of the loaded scenes, or null.
    [[nodiscard]] static ChestStore_ScriptableObject* Find(eng::Engine& engine);

    static constexpr const char* kOpeningScene = "Reward Demo";

  protected:
    void Start() override;

  private:
    void PayInterruptedOpening();
};

}  // namespace trove
