// The daily shop: its roll, the free gift, purchases for coins, the rewarded re-roll, the day
// change, what a relaunch restores and what a damaged save turns into.

#include "TimersRig.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/SavedKeys.h"
#include "game/economy/Date_Counter_for_Shop_Manager.h"
#include "game/economy/RewardCatalog.h"
#include "game/economy/RewardData.h"
#include "game/modes/Shop_Manager.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using timers_rig::kChristmasUtc;
using timers_rig::kHour;
using timers_rig::LogWindow;
using trove::RewardData;
using trove::Shop_Manager;
namespace savedkeys = trove::savedkeys;

// Both the number of slots the rig builds and the number of offers it authors, so the same
// constant bounds slot numbers and offer indices in the checks below.
constexpr int kSlots = 4;
// Offer 3, the timer: 25 coins a unit, 3 to 5 units in the selling slots.
constexpr int kTimerOffer = 3;

// Sprites told apart by a tag in their rect.
enum SpriteTag { kFree = 1, kNormal, kClaimed, kOfferPicture = 10 };
// The tag travels in rect.x as a float. Tags this small convert to float and back exactly, so
// TagOf gives the same number and a test can tell which sprite an image shows without loading a
// picture.
eng::Sprite Tagged(int tag) {
    eng::Sprite sprite;
    sprite.rect.x = static_cast<float>(tag);
    return sprite;
}
int TagOf(const eng::Sprite& sprite) {
    return static_cast<int>(sprite.rect.x);
}

// A grant that writes to the store's disk in the middle of a purchase, or fails half-way.
class InterruptedReward final : public trove::Reward {
  public:
    // Flush forces a write while the purchase is still under way; Throw leaves after the store has
    // already been changed, so the caller has something to undo.
    enum class How { Flush, Throw };
    InterruptedReward(eng::Engine& engine, How how) : Reward(engine), how_(how) {}
    void GiveReward() override {
        eng::SettingsStore& store = GetEngine().Settings();
        // The units go in before the throw on purpose. A test that then finds TIMER at 0 knows the
        // increase was taken back, not that it never happened.
        store.SetInt("TIMER", store.GetInt("TIMER") + quantity);
        if (how_ == How::Throw) throw std::runtime_error("grant failed");
        store.Flush();
    }

  private:
    How how_;
};

// One shop on its own engine, settings and platform clock. Saved state goes into r.settings first,
// then Open() builds the screen and the shop reads that state. The shop and ui pointers belong to
// the current scene and are replaced by each Open(). The destructor clears the ads layer because
// it is static: a callback set by one test captures that test's locals and would outlive them.
struct ShopRig {
    explicit ShopRig(int64_t utc = kChristmasUtc + 20 * kHour) : r(utc) {}
    ~ShopRig() { trove::LevelManagerTrove::adsLayer = {}; }

    // The shop on a store panel with four slots, as the home screen builds it, and opened.
    Shop_Manager& Open(uint32_t seed = 5) {
        // Seeded before the shop is activated, because activation is when a roll is made if none
        // is saved. Seeding later would leave that first roll to chance.
        r.engine->GetRandom().Seed(seed);
        eng::GameObject& canvas = eng::ui::CreateCanvas(*r.scene, "Canvas");
        ui = &r.Add<trove::UIManagerTrove>("UIManagerTrove");
        eng::GameObject& panel = eng::ui::CreateUiObject(*r.scene, "notEnoughCoins", &canvas);
        // Starts hidden, so finding it active later means a purchase was refused.
        panel.SetActive(false);
        ui->notEnoughCoins = &panel;

        eng::GameObject& store = eng::ui::CreateUiObject(*r.scene, "StorePanel", &canvas);
        // The store stays inactive while its component is added and its lists are filled.
        // SetActive(true) at the end lets the shop start with its slots, sprites and offers in
        // place; starting earlier it would find empty lists.
        store.SetActive(false);
        shop = &store.AddComponent<Shop_Manager>();
        shop->_rewardData = Offers();
        shop->FreeButtonSprite = Tagged(kFree);
        shop->NormalButtonSprite = Tagged(kNormal);
        shop->ClaimedButtonSprite = Tagged(kClaimed);
        for (int i = 0; i < kSlots; ++i) {
            const std::string n = std::to_string(i);
            eng::GameObject& button = eng::ui::CreateUiObject(*r.scene, "ShopButton" + n, &store);
            button.AddComponent<eng::ui::Image>();
            shop->shopButtons.emplace_back(&button.AddComponent<eng::ui::Button>());
            shop->ActiveFaces.emplace_back(&eng::ui::CreateUiObject(*r.scene, "ActiveFace", &button));
            shop->ClaimedMarks.emplace_back(&eng::ui::CreateUiObject(*r.scene, "ClaimedMark", &button));
            auto& picture =
                eng::ui::CreateUiObject(*r.scene, "Picture" + n, &store).AddComponent<eng::ui::Image>();
            shop->PowerupImages.emplace_back(&picture);
            shop->PriceText.emplace_back(
                &eng::ui::CreateUiObject(*r.scene, "Price" + n, &store).AddComponent<eng::ui::Text>("", 40));
            shop->ItemCountText.emplace_back(
                &eng::ui::CreateUiObject(*r.scene, "Count" + n, &store).AddComponent<eng::ui::Text>("", 40));
            // These are indexed by offer, not by slot: offer 3 has the tag 10 + 3 = 13 wherever it
            // is shown. One push per slot is enough here because there are as many offers as
            // slots.
            shop->PowerupSprites.push_back(Tagged(kOfferPicture + i));
        }
        // Subscribed before activation, so a count raised while the shop opens would be seen too.
        shop->RewardedVideoWatched.Add([this] { ++videosCounted; });
        store.SetActive(true);
        return *shop;
    }

    // Coins (a gift only), compass, magnifier, timer.
    std::vector<RewardData> Offers() {
        eng::Engine& e = *r.engine;
        // Builds one offer. Both upper bounds are exclusive: 3 and 6 sell 3, 4 or 5 units. The
        // first pair of bounds is for the selling slots, the gift pair for slot 0.
        const auto offer = [&](trove::Reward::Kind kind, int cost, int min, int max, int giftMin,
                               int giftMax) {
            RewardData d;
            // Two separate reward objects, so the count set for the gift and the count set for
            // sale cannot overwrite each other.
            d.Rewards = trove::MakeReward(kind, e);
            d.Rewards_for_1st_slot = trove::MakeReward(kind, e);
            d.Rewards->id = "sell";
            d.Rewards_for_1st_slot->id = "gift";
            d.Rewards->quantity = d.Rewards_for_1st_slot->quantity = 1;
            d.CostMultipliar = cost;
            d.MinNumbers = min;
            d.MaxNumbers = max;
            d.MinNumbers_For_1st_slot = giftMin;
            d.MaxNumbers_For_1st_slot = giftMax;
            return d;
        };
        // The positions matter: saved orders are indices into this list, kTimerOffer is 3, and the
        // relaunch test maps 1 to COMPASS and 2 to MAGNIFIER. Offer 0 costs nothing and may only
        // appear in slot 0, where it gives 20 to 50 coins.
        return {offer(trove::Reward::Kind::Coins, 0, 0, 1, 20, 51),
                offer(trove::Reward::Kind::Compass, 40, 1, 4, 1, 3),
                offer(trove::Reward::Kind::Magnifier, 35, 1, 4, 1, 3),
                offer(trove::Reward::Kind::Timer, 25, 3, 6, 1, 3)};
    }

    // A saved roll, as a previous run would have left it.
    void SaveRoll(const std::vector<int>& order, const std::vector<int>& units) {
        // Call before Open(). order[i] is the offer shown in slot i and units[i] its count, so
        // units needs at least as many entries as order. Nothing is checked here, which lets a
        // test save a roll that breaks the rules.
        for (size_t i = 0; i < order.size(); ++i) {
            r.settings.SetInt(savedkeys::ShopOrder(static_cast<int>(i)), order[i]);
            r.settings.SetInt(savedkeys::ShopQuantity(static_cast<int>(i)), units[i]);
        }
        // With 1 the opening shop takes over the saved roll. With 0 it makes a new one and clears
        // the taken flags, as the test of the cut-short day change shows.
        r.settings.SetInt(trove::ShopKeys::CanInitializeData, 1);
    }

    void Relaunch() {
        // A new process has no ads layer until something sets one, so the static is cleared by
        // hand. The settings live on through the relaunch, while the scene does not, hence the
        // Open(). It uses the default seed, not the one of the first opening.
        trove::LevelManagerTrove::adsLayer = {};
        r.Relaunch();
        Open();
    }

    [[nodiscard]] int Int(const std::string& key, int def = 0) const { return r.settings.GetInt(key, def); }
    [[nodiscard]] std::vector<int> SavedOrder() const {
        std::vector<int> order;
        // A key that is absent reads as -1, which is no valid offer, so a roll that was only
        // partly saved cannot pass for a whole one.
        for (int i = 0; i < kSlots; ++i) order.push_back(Int(savedkeys::ShopOrder(i), -1));
        return order;
    }
    [[nodiscard]] std::vector<int> SavedUnits() const {
        std::vector<int> units;
        for (int i = 0; i < kSlots; ++i) units.push_back(Int(savedkeys::ShopQuantity(i), -1));
        return units;
    }
    [[nodiscard]] std::string Text(const std::vector<eng::Handle<eng::ui::Text>>& list, int i) const {
        return list[static_cast<size_t>(i)].Resolve()->text;
    }
    [[nodiscard]] bool Pressable(int i) const {
        return shop->shopButtons[static_cast<size_t>(i)].Resolve()->interactable;
    }
    [[nodiscard]] int ButtonSprite(int i) const {
        return TagOf(shop->shopButtons[static_cast<size_t>(i)]
                         .Resolve()
                         ->GetGameObject()
                         .GetComponent<eng::ui::Image>()
                         ->sprite);
    }
    [[nodiscard]] bool MarkShown(int i) const {
        return shop->ClaimedMarks[static_cast<size_t>(i)].Resolve()->ActiveSelf();
    }
    [[nodiscard]] bool CountShown(int i) const {
        return shop->ItemCountText[static_cast<size_t>(i)].Resolve()->GetGameObject().ActiveSelf();
    }
    // Copies each key with its typed value. Comparing two snapshots therefore catches a changed
    // value, an added or deleted key and a number turned into text, without a test having to name
    // the keys.
    [[nodiscard]] std::map<std::string, eng::PrefValue> Snapshot() const {
        std::map<std::string, eng::PrefValue> all;
        for (const auto& e : r.settings.All()) all[e.key] = e.value;
        return all;
    }

    timers_rig::Rig r;
    Shop_Manager* shop = nullptr;
    trove::UIManagerTrove* ui = nullptr;
    int videosCounted = 0;
};

// What every saved roll must be: slots 1..3 show offers 1..3 once each, slot 0 any offer, every
// count inside its offer's range.
void ExpectAWholeRoll(const ShopRig& s) {
    const std::vector<int> order = s.SavedOrder();
    const std::vector<int> units = s.SavedUnits();
    // Sorted, because the selling slots may show their offers in any order. Comparing with {1, 2,
    // 3} also rules out repeats: 1, 1, 3 would fail.
    std::vector<int> selling(order.begin() + 1, order.end());
    std::sort(selling.begin(), selling.end());
    EXPECT_EQ(selling, (std::vector<int>{1, 2, 3}));
    EXPECT_GE(order[0], 0);
    EXPECT_LT(order[0], kSlots);
    for (int i = 0; i < kSlots; ++i) {
        const RewardData& offer = s.shop->_rewardData[static_cast<size_t>(order[static_cast<size_t>(i)])];
        // The second argument picks the range: slot 0 is held to the gift bounds, the others to
        // the selling bounds. Four timers are right in slot 1 but too many for a gift, which
        // allows 1 or 2.
        EXPECT_TRUE(offer.InRange(units[static_cast<size_t>(i)], i == 0))
            << "slot " << i << " holds " << units[i];
    }
    EXPECT_EQ(s.Int(trove::ShopKeys::CanInitializeData), 1);
}

TEST(DailyShop, ARollFollowsItsRulesAndASeedRepeatsIt) {
    // These gather what turns up over the forty seeds. A single roll can only show that its values
    // are allowed; the sets show that each allowed value is also reached.
    std::set<int> giftOffers, timerUnits;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Two rigs with separate engines and stores, opened with the same seed: equal saved rolls
        // mean that the seed alone decides the result.
        ShopRig a, b;
        a.Open(seed);
        b.Open(seed);
        ExpectAWholeRoll(a);
        EXPECT_EQ(a.SavedOrder(), b.SavedOrder()) << "seed " << seed;
        EXPECT_EQ(a.SavedUnits(), b.SavedUnits()) << "seed " << seed;
        giftOffers.insert(a.SavedOrder()[0]);
        // Slot 0 is left out because its timer count comes from the gift range and would add 1 and
        // 2 to the set.
        for (int i = 1; i < kSlots; ++i)
            if (a.SavedOrder()[static_cast<size_t>(i)] == kTimerOffer)
                timerUnits.insert(a.SavedUnits()[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(giftOffers, (std::set<int>{0, 1, 2, 3})) << "the gift may be any offer";
    EXPECT_EQ(timerUnits, (std::set<int>{3, 4, 5})) << "3 up to 6, the top one excluded";
}

TEST(DailyShop, TheRollShowsPricesCountsAndPictures) {
    ShopRig s;
    // Slot 0 gives 2 of offer 2, slot 1 sells 4 timers, slot 2 sells 3 of offer 1 at 40 (120) and
    // slot 3 sells 1 of offer 2 at 35. Offer 2 appears twice, which is allowed because one of the
    // two is the gift.
    s.SaveRoll({2, kTimerOffer, 1, 2}, {2, 4, 3, 1});
    s.Open();
    EXPECT_EQ(s.Text(s.shop->PriceText, 0), "Claim");
    EXPECT_EQ(s.Text(s.shop->ItemCountText, 0), "X2");
    EXPECT_EQ(s.Text(s.shop->PriceText, 1), "100") << "4 units at 25";
    EXPECT_EQ(s.Text(s.shop->ItemCountText, 1), "X4");
    EXPECT_EQ(s.Text(s.shop->PriceText, 2), "120");
    EXPECT_EQ(s.Text(s.shop->PriceText, 3), "35");
    EXPECT_EQ(TagOf(s.shop->PowerupImages[1].Resolve()->sprite), kOfferPicture + kTimerOffer);
    EXPECT_EQ(s.ButtonSprite(0), kFree);
    EXPECT_EQ(s.ButtonSprite(1), kNormal);
    for (int i = 0; i < kSlots; ++i) {
        EXPECT_TRUE(s.Pressable(i));
        EXPECT_FALSE(s.MarkShown(i));
        EXPECT_TRUE(s.CountShown(i));
    }
}

TEST(DailyShop, TheFreeGiftIsTakenOncePerRoll) {
    ShopRig s;
    // Slot 0 holds offer 1 with 2 units, so the gift raises COMPASS from 0 to 2. A second grant
    // would show as 4.
    s.SaveRoll({1, 2, 3, 1}, {2, 1, 4, 1});
    s.Open();
    s.shop->PressForReward(0);
    EXPECT_EQ(s.Int("COMPASS"), 2);
    EXPECT_EQ(s.Int("Claimed0"), 1);
    EXPECT_FALSE(s.Pressable(0));
    EXPECT_EQ(s.ButtonSprite(0), kClaimed);
    EXPECT_TRUE(s.MarkShown(0));
    EXPECT_FALSE(s.CountShown(0));
    // A second tap (from code; the button no longer takes one) grants nothing.
    s.shop->PressForReward(0);
    s.r.Frames(3);
    EXPECT_EQ(s.Int("COMPASS"), 2);
    EXPECT_TRUE(s.Pressable(1)) << "the other slots stay on sale";
}

struct PurchaseCase {
    int coins;
    bool bought;
};

TEST(DailyShop, APurchaseNeedsTheWholePriceAndChangesNothingWithoutIt) {
    // The price is 4 units at 25, so 100. One coin less must fail, the exact sum must pass and
    // leave 0, and 250 must leave 150.
    for (const PurchaseCase c : {PurchaseCase{99, false}, {100, true}, {250, true}, {0, false}}) {
        ShopRig s;
        s.SaveRoll({1, kTimerOffer, 1, 2}, {1, 4, 1, 1});
        s.r.settings.SetInt("Coins", c.coins);
        s.Open();
        // Taken after Open(), since opening may itself write to the store. What differs afterwards
        // comes from the press.
        const auto before = s.Snapshot();
        s.shop->PressForReward(1);
        if (c.bought) {
            EXPECT_EQ(s.Int("Coins"), c.coins - 100) << c.coins;
            EXPECT_EQ(s.Int("TIMER"), 4);
            EXPECT_EQ(s.Int("Claimed1"), 1);
            EXPECT_FALSE(s.Pressable(1));
            EXPECT_FALSE(s.ui->notEnoughCoins.Resolve()->ActiveSelf());
        } else {
            EXPECT_EQ(s.Snapshot(), before) << c.coins << " coins: no key may change";
            EXPECT_TRUE(s.ui->notEnoughCoins.Resolve()->ActiveSelf());
            EXPECT_TRUE(s.Pressable(1));
        }
    }
}

// A purchase changes three keys: the coins, the units and the taken flag. The test stops it
// halfway through the grant, once by a forced write and once by an exception, and checks that no
// write carries a mix of old and new values.
TEST(DailyShop, APurchaseReachesTheDiskWholeOrNotAtAll) {
    for (const auto how : {InterruptedReward::How::Flush, InterruptedReward::How::Throw}) {
        ShopRig s;
        s.SaveRoll({1, kTimerOffer, 1, 2}, {1, 4, 1, 1});
        s.r.settings.SetInt("Coins", 100);
        s.Open();
        auto grant = std::make_shared<InterruptedReward>(*s.r.engine, how);
        grant->quantity = 4;
        // Swapped in after opening, so the saved roll has already been read against the normal
        // offers. Slot 1 shows the timer offer, so pressing it runs this grant.
        s.shop->_rewardData[kTimerOffer].Rewards = grant;
        std::vector<std::string> torn;
        int writes = 0;
        // Runs for each write with the entries written. Before the purchase they hold 100 coins, 0
        // timers and no flag; after it 0 coins, 4 timers and the flag. The three conditions must
        // agree: claimed with 100 coins left, for example, is recorded as torn.
        s.r.settings.onWrite = [&](const std::vector<eng::SettingsStore::Entry>& entries) {
            ++writes;
            std::map<std::string, int> ints;
            for (const auto& e : entries)
                if (const int* v = std::get_if<int>(&e.value)) ints[e.key] = *v;
            const bool claimed = ints["Claimed1"] == 1, paid = ints["Coins"] == 0, got = ints["TIMER"] == 4;
            if (claimed != paid || paid != got) torn.push_back("claimed " + std::to_string(ints["Claimed1"]));
        };
        if (how == InterruptedReward::How::Throw) {
            // The exception has to reach the caller, and the store must read as before the press,
            // including the timers the grant had already added.
            EXPECT_THROW(s.shop->PressForReward(1), std::runtime_error);
            EXPECT_EQ(s.Int("Coins"), 100) << "a failed grant takes no coin";
            EXPECT_EQ(s.Int("Claimed1"), 0);
            EXPECT_EQ(s.Int("TIMER"), 0);
        } else {
            s.shop->PressForReward(1);
            // One frame gives the shop's own save the chance to reach the disk. The check on
            // writes matters: with no write at all, the list of torn states would be empty and
            // prove nothing.
            s.r.Frames(1);
            EXPECT_EQ(s.Int("Coins"), 0);
            EXPECT_GE(writes, 1);
        }
        // The callback refers to writes and torn, which are destroyed before the rig. Left in
        // place, a write during the rig's teardown would touch dead variables.
        s.r.settings.onWrite = nullptr;
        EXPECT_TRUE(torn.empty()) << torn.size() << " torn states";
    }
}

TEST(DailyShop, OnlyAVideoThatPaysOutRollsTheShop) {
    ShopRig s;
    std::function<void()> paid;
    std::vector<std::string> placements;
    // Stands in for the video player: it keeps the payout callback instead of calling it. The test
    // can then look at the shop while the video is still open and pay out later by hand.
    trove::LevelManagerTrove::adsLayer.showRewarded = [&](const std::string& placement, const std::string&,
                                                          std::function<void()> p) {
        placements.push_back(placement);
        paid = std::move(p);
    };
    s.Open();
    s.shop->PressForReward(0);
    // 500 covers whatever slot 2 sells: the dearest roll is 5 timers at 25, or 125. Taking the
    // gift and buying slot 2 leaves two flags that the re-roll has to clear.
    s.r.settings.SetInt("Coins", 500);
    s.shop->PressForReward(2);
    const auto before = s.Snapshot();

    s.shop->WatchAdtoResetShop();
    s.r.Frames(2);
    EXPECT_EQ(placements, std::vector<std::string>{"Default"});
    EXPECT_EQ(s.Snapshot(), before) << "a video still playing, or never finished, changes nothing";
    EXPECT_EQ(s.videosCounted, 0);

    // Checked first, because calling an empty std::function throws std::bad_function_call and
    // would hide the real failure.
    ASSERT_TRUE(paid);
    paid();
    EXPECT_EQ(s.Int("Claimed0"), 0) << "the free gift is back";
    EXPECT_EQ(s.Int("Claimed2"), 0);
    EXPECT_TRUE(s.Pressable(0));
    ExpectAWholeRoll(s);
    EXPECT_EQ(s.videosCounted, 1) << "the missions hear of the watched video once";
    // Compared with the snapshot rather than with a fixed number, since the price paid for slot 2
    // depends on the roll.
    EXPECT_EQ(s.Int("Coins"), std::get<int>(before.at("Coins"))) << "a re-roll costs no coin";
}

TEST(DailyShop, WithoutAnAdsLayerTheReRollSaysSoAndKeepsTheOffers) {
    ShopRig s;
    s.Open();
    const auto before = s.Snapshot();
    // Set after opening, so the shop has to read the text when the button is pressed. The toast
    // must show exactly this text, and a refused video must not count as watched.
    s.shop->noVideoText = "No video right now.";
    s.shop->WatchAdtoResetShop();
    EXPECT_EQ(s.Snapshot(), before);
    EXPECT_EQ(s.r.platform.Toasts(), std::vector<std::string>{"No video right now."});
    EXPECT_EQ(s.videosCounted, 0);
}

TEST(DailyShop, LocalMidnightRollsTheShopWithinAFrameAndAClockSetBackDoesNot) {
    // Two hours ahead of UTC: local midnight is not UTC midnight.
    constexpr int64_t kOffset = 2 * kHour;
    // 20:00 local time, which is 18:00 UTC.
    ShopRig s(kChristmasUtc - kOffset + 20 * kHour);
    s.r.platform.SetUtcOffset(kOffset);
    auto& days = s.r.Add<trove::Date_Counter_for_Shop_Manager>("Days");
    s.Open();
    // The shop does not watch the date itself here; the detector announces the new day and this
    // link turns it into a roll. It is made before the first frame, when the detector does its
    // first check.
    days.DayChanged.Add([&s] { s.shop->ResetShop(); });
    // Lets that first check finish and save today's date before the gift is taken. A roll set off
    // by it later would give the gift back.
    s.r.Frames(1);
    ASSERT_EQ(s.r.settings.GetString("LastCheckedDatefor_Shop_Manager"), "2026-12-25 00:00:00");
    s.shop->PressForReward(0);
    ASSERT_EQ(s.Int("Claimed0"), 1);

    s.r.platform.SetUtc(kChristmasUtc - kOffset + 24 * kHour - 1);
    s.r.Frames(30);
    EXPECT_EQ(s.Int("Claimed0"), 1) << "23:59:59 is still today";
    // Opened only now, so the count covers the roll at midnight and not the one made on opening.
    LogWindow log;
    s.r.platform.Advance(1);
    s.r.Frames(1);
    EXPECT_EQ(s.Int("Claimed0"), 0) << "the first frame after midnight rolls";
    EXPECT_EQ(log.Count("Shop_Manager: rolled offers"), 1);
    EXPECT_TRUE(s.Pressable(0));
    ExpectAWholeRoll(s);

    s.shop->PressForReward(0);
    // From midnight on the 26th back to midnight on the 25th. The saved date is then later than
    // the clock, and the gift just taken must stay taken.
    s.r.platform.Advance(-86'400);
    s.r.Frames(30);
    EXPECT_EQ(s.Int("Claimed0"), 1) << "a day back is no new day";
    EXPECT_EQ(s.videosCounted, 0) << "a day's roll is no watched video";
}

TEST(DailyShop, ARelaunchShowsAndSellsWhatWasRolled) {
    ShopRig s;
    s.r.settings.SetInt("Coins", 1000);
    // Seed 9 here, while Relaunch() opens with the default 5. A shop that rolled again instead of
    // restoring would draw from another sequence and not simply repeat these offers.
    s.Open(9);
    const std::vector<int> order = s.SavedOrder();
    const std::vector<int> units = s.SavedUnits();
    std::vector<std::string> prices, counts;
    for (int i = 0; i < kSlots; ++i) {
        prices.push_back(s.Text(s.shop->PriceText, i));
        counts.push_back(s.Text(s.shop->ItemCountText, i));
    }
    s.shop->PressForReward(0);
    s.shop->PressForReward(2);

    s.Relaunch();
    EXPECT_EQ(s.SavedOrder(), order);
    for (int i = 0; i < kSlots; ++i) {
        EXPECT_EQ(s.Text(s.shop->PriceText, i), prices[static_cast<size_t>(i)]) << "slot " << i;
        EXPECT_EQ(s.Text(s.shop->ItemCountText, i), counts[static_cast<size_t>(i)]) << "slot " << i;
        // Slots 0 and 2 were taken before the restart, so their faces must come back as claimed
        // while 1 and 3 stay on sale.
        const bool taken = i == 0 || i == 2;
        EXPECT_EQ(s.Pressable(i), !taken) << "slot " << i;
        EXPECT_EQ(s.MarkShown(i), taken) << "slot " << i;
        EXPECT_EQ(s.CountShown(i), !taken) << "slot " << i;
        EXPECT_EQ(s.ButtonSprite(i), taken ? kClaimed : i == 0 ? kFree : kNormal) << "slot " << i;
    }
    // The authored assets hold 1 unit; a purchase after the restart grants the rolled count.
    const int offer = order[1];
    const std::string key = offer == 1 ? "COMPASS" : offer == 2 ? "MAGNIFIER" : "TIMER";
    // Read first because the gift may have been the same item: with 2 compasses from slot 0 and 3
    // bought from slot 1, COMPASS reads 5 but only the difference of 3 belongs to this purchase.
    const int had = s.Int(key);
    s.shop->PressForReward(1);
    EXPECT_EQ(s.Int(key) - had, units[1]);
}

// One way to spoil a valid saved roll. The text labels a failure, and the function edits the store
// before the shop opens.
struct DamageCase {
    const char* what;
    std::function<void(eng::SettingsStore&)> damage;
};

TEST(DailyShop, ADamagedSavedRollIsMendedWithoutASecondPayout) {
    const DamageCase cases[] = {
        {"an order past the offers", [](auto& st) { st.SetInt("Order2", 9); }},
        {"a selling slot showing the coin gift", [](auto& st) { st.SetInt("Order1", 0); }},
        {"two slots on one offer", [](auto& st) { st.SetInt("Order3", st.GetInt("Order1")); }},
        {"a negative gift order", [](auto& st) { st.SetInt("Order0", -1); }},
        {"an order saved as text", [](auto& st) { st.SetString("Order2", "two"); }},
        {"a missing order", [](auto& st) { st.DeleteKey("Order3"); }},
        {"a count past its range", [](auto& st) { st.SetInt("ShopQuantity3", 999); }},
        {"a negative gift count", [](auto& st) { st.SetInt("ShopQuantity0", -5); }},
        {"a roll saved before its counts were", [](auto& st) { st.DeleteKey("ShopQuantity1"); }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShopRig s;
        // A roll that keeps the rules, so the single edit that follows is the only thing wrong.
        // Copying Order1 into Order3, for example, puts offer 1 in two selling slots and leaves
        // offer 3 in none.
        s.SaveRoll({1, 1, 2, 3}, {2, 2, 2, 4});
        s.r.settings.SetInt("Claimed0", 1);
        c.damage(s.r.settings);
        LogWindow log;
        s.Open();
        EXPECT_GE(log.Count("Shop_Manager: \""), 1) << "one line names the damaged key";
        ExpectAWholeRoll(s);
        EXPECT_EQ(s.Int("Claimed0"), 1) << "the gift taken today stays taken";
        EXPECT_FALSE(s.Pressable(0));
        s.shop->PressForReward(0);
        // The four counters start at 0 and nothing is bought, so a sum of 0 shows that neither
        // repairing the roll nor tapping the taken gift paid anything out.
        EXPECT_EQ(s.Int("COMPASS") + s.Int("MAGNIFIER") + s.Int("TIMER") + s.Int("Coins"), 0);
    }
}

// Reading an unexpected flag value as not taken would hand out the gift a second time, so -3 must
// act like 1, with one log line naming the key and its value.
TEST(DailyShop, AnOddTakenFlagCountsAsTaken) {
    ShopRig s;
    s.SaveRoll({1, 1, 2, 3}, {2, 2, 2, 4});
    s.r.settings.SetInt("Claimed0", -3);
    s.r.settings.SetInt("Coins", 500);
    LogWindow log;
    s.Open();
    EXPECT_EQ(log.Count("\"Claimed0\" = -3"), 1);
    EXPECT_FALSE(s.Pressable(0));
    s.shop->PressForReward(0);
    EXPECT_EQ(s.Int("COMPASS"), 0);
    EXPECT_EQ(s.Int("Coins"), 500);
}

// This is the state between the two steps of a day change: the flag is already 0, but yesterday's
// offers and the taken gift are still saved. Opening the store has to finish the job, and unlike
// the repair of a damaged roll it must also give the gift back.
TEST(DailyShop, ADayChangeCutShortBeforeItsRollRollsWhenTheStoreOpens) {
    ShopRig s;
    s.SaveRoll({1, 1, 2, 3}, {2, 2, 2, 4});
    s.r.settings.SetInt("Claimed0", 1);
    s.r.settings.SetInt(trove::ShopKeys::CanInitializeData, 0);
    s.Open();
    ExpectAWholeRoll(s);
    EXPECT_EQ(s.Int("Claimed0"), 0) << "the new day's gift";
}

}  // namespace

namespace {

TEST(DailyShopData, OffersThatCannotSellAreDroppedWithALine) {
    timers_rig::Rig r;
    const nlohmann::json catalogue = nlohmann::json::parse(R"({"rewards": [
        {"id": "C", "kind": "coins", "quantity": 5}, {"id": "K", "kind": "compass", "quantity": 1}]})");
    // The catalogue comes first because the offers name their rewards by id. "Nope" is not among
    // them, so that offer has nothing to sell.
    const trove::RewardCatalog rewards = trove::RewardCatalog::FromJson(*r.engine, catalogue);
    const nlohmann::json shop = nlohmann::json::parse(R"({"slots": 5, "offers": [
        {"reward": "C", "rewardForFirstSlot": "C", "MinNumbers_For_1st_slot": 20, "MaxNumbers_For_1st_slot": 51},
        {"reward": "K", "rewardForFirstSlot": "K", "CostMultipliar": -4, "MinNumbers": 1, "MaxNumbers": 4},
        {"reward": "Nope", "rewardForFirstSlot": "K"},
        {"reward": "K", "rewardForFirstSlot": "K", "MinNumbers": 3, "MaxNumbers": 3}],
        "texts": {"claim": "Take"}})");
    LogWindow log;
    const trove::ShopContent content = trove::ShopContent::FromJson(shop, rewards);
    // The first two offers remain. The last one runs from 3 up to but not including 3, so no count
    // fits. The first gives no selling range and is kept all the same.
    ASSERT_EQ(content.offers.size(), 2u) << "no reward and an empty range are dropped";
    EXPECT_EQ(content.offers[1].CostMultipliar, 0) << "a negative price sells for nothing, never pays";
    EXPECT_EQ(content.slots, 2) << "no more slots than offers";
    EXPECT_EQ(content.texts.claim, "Take");
    EXPECT_EQ(content.texts.claimed, "Claimed");
    // Four lines for four corrections: the negative price, the unknown reward, the empty range and
    // the five slots cut down to two.
    EXPECT_EQ(log.Count("Shop: "), 4);
}

TEST(DailyShopData, TheShippedShopFillsItsFourSlots) {
    timers_rig::Rig r;
    // A file that cannot be opened or parsed makes nlohmann::json throw, which fails the test
    // instead of passing an empty shop on to the checks.
    const auto read = [](const char* name) {
        std::ifstream in(std::string(TROVE_ASSETS) + "/config/" + name);
        return nlohmann::json::parse(in);
    };
    const trove::RewardCatalog rewards = trove::RewardCatalog::FromJson(*r.engine, read("rewards.json"));
    LogWindow log;
    const trove::ShopContent content = trove::ShopContent::FromJson(read("shop.json"), rewards);
    // No line means the loader took the file as written. Without this check a dropped offer or a
    // corrected price would only show indirectly.
    EXPECT_EQ(log.Count("Shop: "), 0);
    ASSERT_EQ(content.slots, 4);
    ASSERT_EQ(content.offers.size(), 4u);
    EXPECT_EQ(content.offers[0].Rewards_for_1st_slot->GetKind(), trove::Reward::Kind::Coins)
        << "offer 0 is the coin gift the coins fly for";
    for (const trove::RewardData& offer : content.offers) EXPECT_FALSE(offer.picture.empty());
}

}  // namespace
