// Chests: the roll, the slots with their countdowns across relaunches, the opening's grants, and
// saved slot states that do not read.

#include "MissionsRig.h"

#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using missions_rig::Missions;
using timers_rig::LogWindow;
using trove::ChestGiven_and_availbility_Checker;
using trove::RandomizeChest;

// With points at 0.2, 0.6 and 0.9 the borders lie halfway between neighbours, at 0.4 and 0.75,
// which is why the cases sit 0.01 to either side of them. Kinds count from 1.
TEST(Chests, TheKindWhosePointLiesNearestTheRollWinsTiesGoingToCopper) {
    const ChestGiven_and_availbility_Checker points{0, 0.2f, 0.6f, 0.9f};
    // These points and their midpoints are exact in binary, so 0.375 and 0.75 are true ties, and
    // each goes to the lower kind of its pair.
    const ChestGiven_and_availbility_Checker even{0, 0.25f, 0.5f, 1.f};
    const struct {
        const ChestGiven_and_availbility_Checker& at;
        float r;
        int kind;
    } cases[] = {{points, 0.f, 1},   {points, 0.39f, 1}, {points, 0.41f, 2}, {points, 0.74f, 2},
                 {points, 0.76f, 3}, {points, 1.f, 3},   {even, 0.375f, 1},  {even, 0.75f, 2}};
    for (const auto& c : cases) EXPECT_EQ(RandomizeChest::KindFor(c.r, c.at), c.kind) << "r = " << c.r;
}

// The shares are the widths between the borders: 0 to 0.4, 0.4 to 0.75 and 0.75 to 1. The fixed
// seed makes every run the same, and 0.015 is roughly four standard deviations at 20,000 rolls.
TEST(Chests, SeededRollsComeOutFortyThirtyFiveTwentyFive) {
    eng::Random random(1234);
    const ChestGiven_and_availbility_Checker points{0, 0.2f, 0.6f, 0.9f};
    // Indexed by kind; entry 0 stays unused.
    std::array<int, 4> counts{};
    constexpr int kRolls = 20'000;
    for (int i = 0; i < kRolls; ++i)
        ++counts[static_cast<size_t>(RandomizeChest::KindFor(random.Value(), points))];
    EXPECT_NEAR(counts[1] / double(kRolls), 0.40, 0.015);
    EXPECT_NEAR(counts[2] / double(kRolls), 0.35, 0.015);
    EXPECT_NEAR(counts[3] / double(kRolls), 0.25, 0.015);
}

// The chest panel on the rig: four slots, bare pictures.
struct Panel {
    explicit Panel(Missions& s) {
        eng::GameObject& box = s.r.scene->CreateObject("ChestPanel");
        // The panel stays inactive until its chests and slots are in place, so its components do
        // not become active half wired.
        box.SetActive(false);
        manager = &box.AddComponent<trove::ChestManager>();
        manager->cheststore = s.store;
        for (int k = 0; k < 3; ++k) {
            auto chest = trove::MakeChest(k == 0 ? "copper" : k == 1 ? "silver" : "gold");
            chest->id = "Kind" + std::to_string(k);
            chest->chestId = k;
            // 600, 1200 and 1800 seconds; the countdown test relies on the first.
            chest->timer = 600 * (k + 1);
            manager->chest.push_back(chest);
            manager->chesttoSelect[static_cast<size_t>(k)] = [](eng::GameObject&) {};
        }
        for (int i = 0; i < 4; ++i) {
            eng::GameObject& o = s.r.scene->CreateObject("Slot" + std::to_string(i));
            o.SetParent(&box);
            auto& slot = o.AddComponent<trove::Slot>();
            slot.id = i;
            eng::GameObject& pos = s.r.scene->CreateObject("ChestPos");
            pos.SetParent(&o);
            slot.chestPos = &pos;
            slot._chestManager = manager;
            manager->slots.emplace_back(&slot);
        }
        box.SetActive(true);
    }
    [[nodiscard]] trove::Slot& SlotAt(int i) const {
        return *manager->slots[static_cast<size_t>(i)].Resolve();
    }
    // Not owned: the component belongs to the scene, so a Panel must not be used after that scene
    // is gone.
    trove::ChestManager* manager = nullptr;
};

TEST(Chests, ARollChangesNothingWithEverySlotFullAndKeepsAChestAlreadyWaiting) {
    Missions s;
    auto& roll = s.r.Add<RandomizeChest>("Roll");
    // Four is the number of slots, so there is no room for another chest and the roll must not
    // even create the key.
    s.r.settings.SetInt("totalEquipedSlots", 4);
    roll.ProbabilityCheck();
    EXPECT_FALSE(s.r.settings.HasKey("NewChest"));
    s.r.settings.SetInt("totalEquipedSlots", 1);
    s.r.settings.SetInt("NewChest", 3);
    roll.ProbabilityCheck();
    EXPECT_EQ(s.Int("NewChest"), 3);
    s.r.settings.SetInt("NewChest", 0);
    roll.ProbabilityCheck();
    EXPECT_GE(s.Int("NewChest"), 1);
    EXPECT_LE(s.Int("NewChest"), 3);
}

TEST(Chests, AWaitingChestGoesIntoTheFirstFreeSlotAndWaitsWhenAllAreFull) {
    Missions s;
    // NewChest holds a kind from 1 to 3, with 0 for none, while SlotChest holds a chest id from 0.
    // The waiting 2 therefore ends up as 1 in the slot.
    s.r.settings.SetInt("NewChest", 2);
    Panel p(s);
    s.Frames(1);
    EXPECT_EQ(s.Int("NewChest"), 0);
    EXPECT_EQ(s.Int("Slot0"), 1) << "saved with the hand-over, before the picture has flown in";
    EXPECT_EQ(s.Int("SlotChest0"), 1);
    EXPECT_EQ(s.Int("totalEquipedSlots"), 1);
    // Fills the other three slots, so the chest offered after the loop finds none free.
    for (int i = 1; i < 4; ++i) {
        s.r.settings.SetInt("NewChest", 1);
        p.manager->newChestGiven();
    }
    s.r.settings.SetInt("NewChest", 3);
    p.manager->newChestGiven();
    EXPECT_EQ(s.Int("NewChest"), 3);
    EXPECT_EQ(s.Int("totalEquipedSlots"), 4);
}

TEST(Chests, ASlotCountdownSurvivesARelaunchAndASecondTapDoesNotRestartIt) {
    Missions s;
    s.r.settings.SetInt("NewChest", 1);
    {
        // This panel ends with its block, before the relaunch, so its manager pointer is not used
        // afterwards.
        Panel p(s);
        s.Frames(2);
        p.SlotAt(0).selectChest();
        EXPECT_EQ(s.Int("IsStarted0"), 1);
    }
    const std::string record = s.r.settings.GetString("ChestTimer0");
    ASSERT_FALSE(record.empty());
    EXPECT_FALSE(s.r.settings.HasKey("Chest0"));
    // The chest takes 600 s. With 300 before the relaunch and 299 after it the count stands at
    // 599, not yet ready; two more seconds make 601. A second tap that restarted the countdown
    // would miss that mark by far.
    s.r.platform.Advance(300);
    s.Relaunch();
    Panel p(s);
    s.Frames(2);
    ASSERT_TRUE(p.SlotAt(0)._Time.has_value()) << "the running countdown is picked up again";
    p.SlotAt(0).selectChest();
    EXPECT_EQ(s.r.settings.GetString("ChestTimer0"), record);
    s.r.platform.Advance(299);
    s.Frames(2);
    EXPECT_EQ(s.Int("ReadyToUse0"), 0);
    s.r.platform.Advance(2);
    s.Frames(2);
    EXPECT_EQ(s.Int("ReadyToUse0"), 1);
    EXPECT_EQ(s.Int("IsStarted0"), 0);
    EXPECT_FALSE(s.r.settings.HasKey("ChestTimer0"));

    p.SlotAt(0).selectChest();  // opens it
    // Opening frees the slot and notes the chest by its id, so the grants can be completed even if
    // the game stops midway.
    EXPECT_EQ(s.Int("Slot0"), 0);
    EXPECT_EQ(s.Int("totalEquipedSlots"), 0);
    EXPECT_EQ(s.r.settings.GetString("OpeningChest"), "Kind0");
}

TEST(Chests, ASlotCountdownNeverMeetsTheBarChestStates) {
    Missions s;
    // Claiming the first two missions sets Chest1 to 1. Slot 1 has the same index, so a slot
    // countdown saved under that key would overwrite it.
    for (int i = 0; i < 2; ++i) {
        s.Complete(i);
        ASSERT_TRUE(s.m->Claim(i));
    }
    ASSERT_EQ(s.Int("Chest1"), 1);
    s.r.settings.SetInt("Slot1", 1);
    s.r.settings.SetInt("SlotChest1", 0);
    Panel p(s);
    s.Frames(1);
    p.SlotAt(1).selectChest();
    EXPECT_EQ(s.Int("Chest1"), 1) << "the bar chest keeps its state";
    EXPECT_TRUE(s.r.settings.HasKey("ChestTimer1"));
}

TEST(Chests, AnOpeningLeftHalfDonePaysTheRestOnceAtTheNextStart) {
    Missions s;
    s.r.settings.SetString("OpeningChest", "Bar");
    // The number of rewards already granted. From 0 the one reward is paid and 10 coins become 15;
    // from 1 nothing is left to pay.
    s.r.settings.SetInt("OpeningChestReward", 0);
    s.r.settings.SetInt("Coins", 10);
    s.Relaunch();
    EXPECT_EQ(s.Int("Coins"), 15);
    EXPECT_FALSE(s.r.settings.HasKey("OpeningChest"));
    // The record was removed along with the payment, so another start adds nothing.
    s.Relaunch();
    EXPECT_EQ(s.Int("Coins"), 15);

    s.r.settings.SetString("OpeningChest", "Bar");
    s.r.settings.SetInt("OpeningChestReward", 1);  // its one reward was granted already
    s.Relaunch();
    EXPECT_EQ(s.Int("Coins"), 15);
}

TEST(Chests, ASlotNamingNoChestKindIsEmptiedWithALogLine) {
    // The panel makes three kinds with ids 0 to 2, so 3 is the first one past the end.
    for (int bad : {3, -1, 99}) {
        Missions s;
        s.r.settings.SetInt("Slot2", 1);
        s.r.settings.SetInt("SlotChest2", bad);
        s.r.settings.SetInt("totalEquipedSlots", 1);
        LogWindow log;
        Panel p(s);
        s.Frames(1);
        EXPECT_EQ(log.Count("SlotChest2"), 1) << bad;
        EXPECT_EQ(s.Int("Slot2"), 0) << bad;
        EXPECT_FALSE(p.SlotAt(2).isEquiped) << bad;
        // The count of filled slots goes down with the emptied slot; otherwise rolls would believe
        // a place was still taken.
        EXPECT_EQ(s.Int("totalEquipedSlots"), 0) << bad;
    }
}

}  // namespace
