/*
 * Checks how rewards and power-up counts reach the saved settings, and how a reward catalog is
 * built from JSON. A grant goes from a Reward through its kind to one saved key, and a change to a
 * power-up count also asks the badge display to redraw, which BadgeCounter records. The later
 * tests feed the catalog both the shipped data and broken lists, and watch the log for what it
 * rejects. Each test builds its own Rig, so no saved count carries over.
 */
#include "EconomyUiRig.h"

#include "engine/Component.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/economy/PowerUps.h"
#include "game/economy/Reward.h"
#include "game/economy/RewardCatalog.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

using rig::Rig;
using trove::PlayerPrefKeys;
using trove::Reward;
using Kind = trove::Reward::Kind;

const std::string& kCoins = trove::GamePlayerPrefKeys::Coins;

// Stands in for the level's compass controller.
class BadgeCounter final : public eng::Component, public trove::PowerUpCounterDisplay {
    TROVE_COMPONENT(BadgeCounter)

  public:
    // Counts the calls instead of drawing, so a test can tell one redraw from none or from
    // several.
    void UpdatePowerUpUiiStatus() override { ++redraws; }
    int redraws = 0;
};

// Copies the integer settings into a sorted map, so a whole store can be compared in one check
// whatever order All() returns. Values of other types are left out.
std::map<std::string, int> SavedInts(const eng::MemorySettingsStore& store) {
    std::map<std::string, int> out;
    for (const auto& e : store.All())
        if (const int* v = std::get_if<int>(&e.value)) out[e.key] = *v;
    return out;
}

// Both maps describe all the integers in the store, so a grant that also wrote to some other key
// would fail, not just one that missed its own.
struct GrantCase {
    Kind kind;
    int quantity;
    std::map<std::string, int> before;
    std::map<std::string, int> after;
    bool redraws;
};

class EconomyGrant : public ::testing::TestWithParam<GrantCase> {};

TEST_P(EconomyGrant, AddsItsQuantityToItsOwnKeyOnly) {
    const GrantCase& c = GetParam();
    Rig r;
    for (const auto& [key, value] : c.before) r.settings.SetInt(key, value);
    // The display has to be in the scene before the reward is given, as the redraw is asked for
    // during the grant.
    auto& badges = r.scene->CreateObject("TimerCompass").AddComponent<BadgeCounter>();
    auto reward = trove::MakeReward(c.kind, *r.engine);
    ASSERT_NE(reward, nullptr);
    reward->quantity = c.quantity;

    reward->GiveReward();

    EXPECT_EQ(SavedInts(r.settings), c.after);
    EXPECT_EQ(badges.redraws, c.redraws ? 1 : 0);
}

const std::map<std::string, int> kStart{{kCoins, 10}, {PlayerPrefKeys::compass, 1}};

// A key absent from the start counts as 0, so one magnifier gives 1 and three timers give 3, while
// compass goes from 1 to 3. Coins change without a redraw because the badges show power-ups only.
// Gems have no saved count here: the store stays equal to kStart and nothing is redrawn.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EconomyGrant,
    ::testing::Values(GrantCase{Kind::Coins, 50, kStart, {{kCoins, 60}, {PlayerPrefKeys::compass, 1}}, false},
                      GrantCase{Kind::Compass, 2, kStart, {{kCoins, 10}, {PlayerPrefKeys::compass, 3}}, true},
                      GrantCase{Kind::Magnifier,
                                1,
                                kStart,
                                {{kCoins, 10}, {PlayerPrefKeys::compass, 1}, {PlayerPrefKeys::magnifier, 1}},
                                true},
                      GrantCase{Kind::Timer,
                                3,
                                kStart,
                                {{kCoins, 10}, {PlayerPrefKeys::compass, 1}, {PlayerPrefKeys::timer, 3}},
                                true},
                      GrantCase{Kind::Gems, 5, kStart, kStart, false}));

// There is no BadgeCounter in this scene, so the refresh finds nothing and returns false, yet the
// count must still be saved. Granting 2 twice gives 4, which also shows that one reward object can
// be given repeatedly.
TEST(EconomyReward, APowerUpGrantWithoutALevelStillChangesTheSavedCount) {
    Rig r;
    auto reward = trove::MakeReward(Kind::Magnifier, *r.engine);
    reward->quantity = 2;
    reward->GiveReward();
    reward->GiveReward();
    EXPECT_EQ(r.settings.GetInt(PlayerPrefKeys::magnifier), 4);
    EXPECT_FALSE(trove::RefreshPowerUpCounters(*r.engine));
}

TEST(EconomyReward, TheBadgesOfAnInactiveControllerAreRedrawnToo) {
    Rig r;
    eng::GameObject& o = r.scene->CreateObject("TimerCompass");
    auto& badges = o.AddComponent<BadgeCounter>();
    // Switched off after the component is added, so the search for displays must include inactive
    // objects or the count stays at 0.
    o.SetActive(false);
    auto reward = trove::MakeReward(Kind::Timer, *r.engine);
    reward->quantity = 1;
    reward->GiveReward();
    EXPECT_EQ(badges.redraws, 1);
}

TEST(EconomyPowerUps, SpendingTakesExactlyOneAndNothingWhenNoneIsLeft) {
    Rig r;
    r.settings.SetInt(PlayerPrefKeys::compass, 2);
    EXPECT_TRUE(trove::TrySpendPowerUp(r.settings, PlayerPrefKeys::compass));
    EXPECT_EQ(trove::PowerUpCount(r.settings, PlayerPrefKeys::compass), 1);
    EXPECT_TRUE(trove::TrySpendPowerUp(r.settings, PlayerPrefKeys::compass));
    EXPECT_FALSE(trove::TrySpendPowerUp(r.settings, PlayerPrefKeys::compass));
    // With -1 as the fallback, a 0 here proves that the key still exists after the last one is
    // spent and that the refused third attempt did not push it below zero.
    EXPECT_EQ(r.settings.GetInt(PlayerPrefKeys::compass, -1), 0);
    // A missing key reads as none and is not created.
    EXPECT_FALSE(trove::TrySpendPowerUp(r.settings, PlayerPrefKeys::timer));
    EXPECT_FALSE(r.settings.HasKey(PlayerPrefKeys::timer));
}

// Runs each function that changes a count through the engine, with a fresh Rig per row so the
// redraw count starts at 0. A successful change redraws once; a refused spend neither redraws nor
// creates the key. Adding 3 to 2 gives 5, while setting -4 over 1 is stored as 0 and still counts
// as a change.
TEST(EconomyPowerUps, EveryCountWriterRedrawsTheBadgesOfAChange) {
    const struct {
        const char* what;
        int before;  // -1: no key
        std::function<void(eng::Engine&)> write;
        int after;  // -1: still no key
        int redraws;
    } cases[] = {
        {"spend one of two", 2,
         [](eng::Engine& e) { EXPECT_TRUE(trove::SpendPowerUp(e, PlayerPrefKeys::compass)); }, 1, 1},
        {"spend with none", -1,
         [](eng::Engine& e) { EXPECT_FALSE(trove::SpendPowerUp(e, PlayerPrefKeys::compass)); }, -1, 0},
        {"add", 2, [](eng::Engine& e) { trove::AddPowerUps(e, PlayerPrefKeys::compass, 3); }, 5, 1},
        {"set over a count", 7, [](eng::Engine& e) { trove::SetPowerUpCount(e, PlayerPrefKeys::compass, 2); },
         2, 1},
        {"set below zero", 1, [](eng::Engine& e) { trove::SetPowerUpCount(e, PlayerPrefKeys::compass, -4); },
         0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        // A row with -1 skips the write, so the key is truly missing rather than saved as a
        // negative number.
        if (c.before >= 0) r.settings.SetInt(PlayerPrefKeys::compass, c.before);
        auto& badges = r.scene->CreateObject("TimerCompass").AddComponent<BadgeCounter>();
        c.write(*r.engine);
        EXPECT_EQ(r.settings.GetInt(PlayerPrefKeys::compass, -1), c.after);
        EXPECT_EQ(badges.redraws, c.redraws);
    }
}

TEST(EconomyRewardCatalog, TheShippedRewardsCoverEveryKindWithArtAndText) {
    Rig r;
    const auto catalog = trove::RewardCatalog::Load(*r.engine);
    ASSERT_GT(catalog.Size(), 0u);
    std::set<Kind> kinds;
    std::set<std::string> ids;
    for (const auto& reward : catalog.All()) {
        SCOPED_TRACE(reward->id);
        kinds.insert(reward->GetKind());
        // insert reports false for an id already in the set, so a repeated id in the shipped list
        // fails here under its own trace.
        EXPECT_TRUE(ids.insert(reward->id).second);
        EXPECT_GT(reward->quantity, 0);
        EXPECT_FALSE(reward->rewardName.empty());
        EXPECT_FALSE(reward->rewardDiscription.empty());
        EXPECT_TRUE(reward->rewardImage);
        EXPECT_TRUE(reward->rewardIcon);
    }
    // Comparing whole sets fails on a missing kind as well as on one not listed here, so a new
    // kind in the shipped data means extending this line.
    EXPECT_EQ(kinds, (std::set<Kind>{Kind::Coins, Kind::Compass, Kind::Magnifier, Kind::Timer, Kind::Gems}));
}

TEST(EconomyRewardCatalog, RewardsAreSharedSoAQuantityRolledAtRunTimeIsWhatIsGranted) {
    Rig r;
    const auto catalog = trove::RewardCatalog::FromJson(
        *r.engine,
        nlohmann::json::parse(R"({"rewards": [{"id": "Shop_Timer", "kind": "timer", "quantity": 1}]})"));
    auto heldByShop = catalog.Find("Shop_Timer");
    ASSERT_NE(heldByShop, nullptr);
    // Find hands out the catalog's own object, so a change made through one pointer is seen
    // through the next. The timer count ends at 4, the rolled quantity, not at the 1 from the
    // JSON; a Find that returned copies would break this.
    heldByShop->quantity = 4;
    catalog.Find("Shop_Timer")->GiveReward();
    EXPECT_EQ(r.settings.GetInt(PlayerPrefKeys::timer), 4);
}

// `kept` is how many rewards survive loading, and `logged` is a piece of text that must appear in
// exactly one log line.
struct BadData {
    const char* what;
    const char* json;
    size_t kept;
    const char* logged;
};

class EconomyRewardCatalogBadData : public ::testing::TestWithParam<BadData> {};

TEST_P(EconomyRewardCatalogBadData, SkipsWhatItCannotUseWithALogLine) {
    const BadData& c = GetParam();
    Rig r;
    // Opened after the Rig and before the parsing, so lines logged while the scene was set up are
    // not counted.
    rig::LogWindow log;
    const auto catalog = trove::RewardCatalog::FromJson(*r.engine, nlohmann::json::parse(c.json));
    EXPECT_EQ(catalog.Size(), c.kept);
    EXPECT_EQ(log.Count(c.logged), 1);
}

// A bad entry does not stop the loading of the others: the ruby is dropped and the coins after it
// are kept. Of two entries with the same id one remains. A bad quantity is milder than a bad kind
// or id, as the reward stays in the catalog and the size is still 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, EconomyRewardCatalogBadData,
    ::testing::Values(BadData{"no list", R"({"items": []})", 0, "no \"rewards\" list"},
                      BadData{"not an object", R"([1, 2])", 0, "no \"rewards\" list"},
                      BadData{"unknown kind", R"({"rewards": [{"id": "X", "kind": "ruby", "quantity": 1},
                                              {"id": "C", "kind": "coins", "quantity": 1}]})",
                              1, "unknown kind 'ruby'"},
                      BadData{"no id", R"({"rewards": [{"kind": "coins", "quantity": 1}]})", 0, "has no id"},
                      BadData{"twice",
                              R"({"rewards": [{"id": "C", "kind": "coins"}, {"id": "C", "kind": "gems"}]})",
                              1, "listed twice"},
                      BadData{"negative", R"({"rewards": [{"id": "C", "kind": "coins", "quantity": -5}]})", 1,
                              "granting 0"},
                      BadData{"wrong type",
                              R"({"rewards": [{"id": "C", "kind": "coins", "quantity": "lots"}]})", 1,
                              "quantity"}));

// The rewards are present and can be given, but add nothing: coins stay at 7 instead of falling to
// 2, and the fractional 2.5 is treated as no quantity rather than cut down to 2.
TEST(EconomyRewardCatalog, ANegativeOrMistypedQuantityGrantsNothing) {
    Rig r;
    const auto catalog = trove::RewardCatalog::FromJson(*r.engine, nlohmann::json::parse(R"({"rewards": [
        {"id": "A", "kind": "coins", "quantity": -5}, {"id": "B", "kind": "compass", "quantity": 2.5}]})"));
    r.settings.SetInt(kCoins, 7);
    for (const auto& reward : catalog.All()) reward->GiveReward();
    EXPECT_EQ(r.settings.GetInt(kCoins), 7);
    EXPECT_EQ(r.settings.GetInt(PlayerPrefKeys::compass), 0);
}

// A failed load still returns a usable, empty catalog, so callers can go on to call Find and get
// null. The two failures are logged separately, one line each.
TEST(EconomyRewardCatalog, AMissingFileOrIdGivesNothingAndALogLine) {
    Rig r;
    rig::LogWindow log;
    const auto catalog = trove::RewardCatalog::Load(*r.engine, "config/no_such_rewards.json");
    EXPECT_EQ(catalog.Size(), 0u);
    EXPECT_EQ(catalog.Find("Coins_50"), nullptr);
    EXPECT_EQ(log.Count("unreadable"), 1);
    EXPECT_EQ(log.Count("no reward 'Coins_50'"), 1);
}

}  // namespace
