/*
 * Rolls, restores, shows and sells the shop's offers, with the settings store as the lasting
 * record and Order as its copy in memory. A roll writes offers, unit counts and claim flags, then
 * AssignValues reads them back, works out prices and fills the labels. Enabling the shop takes the
 * same path from the saved roll, or rolls first when none is marked as saved. A press checks the
 * saved claim flag and the balance, saves the result, and redraws the slots from the flags. Prices
 * are not saved, so AssignValues has to run before a paid slot is pressed.
 */
#include "game/modes/Shop_Manager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"
#include "game/shell/CoinsAnimationForStore.h"
#include "game/shell/DotSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace trove {

namespace {

constexpr const char* kPlacement = "Default";

template <typename T>
T* At(const std::vector<eng::Handle<T>>& list, int index) {
    // The sign is tested before the cast, since -1 as a size_t would become a huge index. A short
    // list and an unresolved handle both give null, so callers can treat each label or picture as
    // optional.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].Resolve()
                                                               : nullptr;
}

// The saved balance; a negative one (a damaged save) reads 0 and buys nothing.
int SavedCoins(eng::SettingsStore& store) {
    return ReadSaved(store, GamePlayerPrefKeys::Coins, savedrange::Coins);
}

}  // namespace

void Shop_Manager::Awake() {
    // The latest shop to wake takes over the singleton.
    instance = this;
}

void Shop_Manager::OnDestroy() {
    // A shop that has already been replaced must not clear its successor's pointer.
    if (instance == this) instance = nullptr;
}

void Shop_Manager::OnEnable() {
    // No roll is there only when a day change was cut short before its roll was saved.
    if (ReadSavedFlag(GetEngine().Settings(), ShopKeys::CanInitializeData))
        AssignValues();
    else
        ResetShop();
    // Both paths above return before their own refresh when slots or offers are missing, so the
    // dot is also refreshed here.
    RefreshDot();
}

// Looks up in two steps, slot to offer index to record: with Order {2, 1, 2}, slots 0 and 2 both
// give _rewardData[2]. Null when either index is out of range. The pointer leads into _rewardData,
// so it must not be kept across a change to that list.
RewardData* Shop_Manager::OfferIn(int slot) {
    if (slot < 0 || slot >= static_cast<int>(Order.size())) return nullptr;
    const int offer = Order[static_cast<size_t>(slot)];
    if (offer < 0 || offer >= static_cast<int>(_rewardData.size())) return nullptr;
    return &_rewardData[static_cast<size_t>(offer)];
}

bool Shop_Manager::Taken(int slot) const {
    // Reads the saved flag rather than the button's state; a missing key means the slot is still
    // available.
    return GetEngine().Settings().GetInt(savedkeys::ShopClaimed(slot), 0) != 0;
}

// --- Rolling ---------------------------------------------------------------------------------------

void Shop_Manager::ResetShop() {
    Roll(Claims::Clear);
}

// Finds the offer through Order, so Order must already hold this slot's entry. Slot 0 has its own
// range and its own Reward member, because its offer may also be on sale in another slot. Saving
// the count is left to the caller.
int Shop_Manager::RollUnits(int slot) {
    RewardData* offer = OfferIn(slot);
    if (!offer) return 0;
    eng::Random& random = GetEngine().GetRandom();
    if (slot == 0) {
        const int units = random.Range(offer->MinNumbers_For_1st_slot, offer->MaxNumbers_For_1st_slot);
        offer->Rewards_for_1st_slot->quantity = units;
        return units;
    }
    const int units = random.Range(offer->MinNumbers, offer->MaxNumbers);
    offer->Rewards->quantity = units;
    return units;
}

void Shop_Manager::Roll(Claims claims) {
    const int slots = SlotCount();
    // Paid slots use offer indexes up to slots - 1, so fewer offers than slots would leave some
    // without a record. Returning here leaves the saved roll untouched.
    if (slots == 0 || static_cast<int>(_rewardData.size()) < slots) {
        eng::LogWarn("Shop_Manager: {} slots and {} offers; nothing to roll", slots, _rewardData.size());
        return;
    }
    eng::SettingsStore& store = GetEngine().Settings();
    eng::Random& random = GetEngine().GetRandom();
    {
        // The unit closes with this block, before AssignValues reads the same keys back.
        eng::CommitUnit unit(store);
        // Tells OnEnable that there is a saved roll to restore.
        store.SetInt(ShopKeys::CanInitializeData, 1);
        Order.assign(static_cast<size_t>(slots), 0);
        for (int j = 0; j < slots; ++j) {
            store.SetInt(savedkeys::ShopOrder(j), 0);
            // With Keep, the flags stay as saved, so mending a damaged roll does not make a taken
            // slot available again.
            if (claims == Claims::Clear) store.SetInt(savedkeys::ShopClaimed(j), 0);
        }
        // Slots 1 .. N-1 share out offers 1 .. N-1, each once.
        std::vector<bool> given(static_cast<size_t>(slots), false);
        for (int i = 1; i < slots; ++i) {
            int offer = 0;
            // Draws again until an unused offer comes up. This ends because N-1 slots share N-1
            // values: with 4 slots, the last one repeats until it hits the one left of 1, 2 and 3.
            // It relies on Range leaving out its upper bound, as given has only `slots` entries.
            do {
                offer = random.Range(1, slots);
            } while (given[static_cast<size_t>(offer)]);
            given[static_cast<size_t>(offer)] = true;
            // Set before RollUnits(i), which reads it to find the offer.
            Order[static_cast<size_t>(i)] = offer;
            store.SetInt(savedkeys::ShopOrder(i), offer);
            store.SetInt(savedkeys::ShopQuantity(i), RollUnits(i));
        }
        // The free gift may repeat any other slot's offer.
        Order[0] = random.Range(0, slots);
        store.SetInt(savedkeys::ShopOrder(0), Order[0]);
        store.SetInt(savedkeys::ShopQuantity(0), RollUnits(0));
    }
    eng::LogInfo("Shop_Manager: rolled offers {}", fmt::join(Order, " "));
    // AssignValues and Roll can call each other. The order just saved fits the bounds that
    // SavedOrderReads checks, so the exchange ends here as long as the store returns what was
    // written.
    AssignValues();
    RefreshDot();
}

void Shop_Manager::WatchAdtoResetShop() {
    const auto& show = LevelManagerTrove::adsLayer.showRewarded;
    if (!show) {
        eng::LogInfo("Shop_Manager: no ads layer for a rewarded video; the offers stay");
        if (!noVideoText.empty()) GetEngine().GetPlatform().ShowToast(noVideoText);
        return;
    }
    // The shop may be destroyed while the video plays, so the callback holds a handle and resolves
    // it only when it runs.
    show(kPlacement, "New offers", [handle = eng::Handle<Shop_Manager>(this)] {
        Shop_Manager* self = handle.Resolve();
        if (!self) return;
        self->ResetShop();
        self->RewardedVideoWatched.Invoke();
    });
}

// --- Showing ---------------------------------------------------------------------------------------

bool Shop_Manager::SavedOrderReads() const {
    const int slots = SlotCount();
    const int offers = static_cast<int>(_rewardData.size());
    const eng::SettingsStore& store = GetEngine().Settings();
    // Sized by offers but indexed by values below slots; AssignValues has already made sure there
    // are at least as many offers as slots.
    std::vector<bool> given(static_cast<size_t>(std::max(offers, 0)), false);
    for (int i = 0; i < slots; ++i) {
        const std::string key = savedkeys::ShopOrder(i);
        // A missing key reads -1, which fails both range tests below.
        const int offer = store.GetInt(key, -1);
        // With 4 slots and 6 offers, the gift accepts 0 to 5 and a paid slot 1 to 3. The gift is
        // not entered in `given`, since it may repeat a paid offer.
        const bool fits = i == 0 ? offer >= 0 && offer < offers : offer >= 1 && offer < slots;
        if (!fits || (i > 0 && given[static_cast<size_t>(offer)])) {
            eng::LogWarn("Shop_Manager: \"{}\" = {} names no offer the slot can show", key,
                         store.HasKey(key) ? std::to_string(offer) : std::string("nothing"));
            return false;
        }
        if (i > 0) given[static_cast<size_t>(offer)] = true;
    }
    return true;
}

void Shop_Manager::AssignValues() {
    const int slots = SlotCount();
    if (slots == 0 || static_cast<int>(_rewardData.size()) < slots) return;
    if (!SavedOrderReads()) {
        eng::LogWarn("Shop_Manager: the saved offers do not read; rolled anew, taken slots stay taken");
        Roll(Claims::Keep);
        return;
    }
    eng::SettingsStore& store = GetEngine().Settings();
    Order.assign(static_cast<size_t>(slots), 0);
    for (int i = 0; i < slots; ++i) Order[static_cast<size_t>(i)] = store.GetInt(savedkeys::ShopOrder(i), 0);

    for (int i = 0; i < slots; ++i) {
        // OfferIn cannot return null here: SavedOrderReads has just bounded each index.
        RewardData& offer = *OfferIn(i);
        const bool gift = i == 0;
        const std::string key = savedkeys::ShopQuantity(i);
        // -1 stands for a missing count and relies on InRange refusing it.
        int units = store.GetInt(key, -1);
        if (!offer.InRange(units, gift)) {
            // A roll saved before its units were, or a damaged count: a fresh draw the price follows.
            eng::LogWarn("Shop_Manager: \"{}\" = {} is outside the offer's range; drawn anew", key,
                         store.HasKey(key) ? std::to_string(units) : std::string("nothing"));
            // Only the count is replaced; the slot keeps its offer.
            units = RollUnits(i);
            eng::CommitUnit unit(store);
            store.SetInt(key, units);
        }
        Reward& reward = gift ? *offer.Rewards_for_1st_slot : *offer.Rewards;
        reward.quantity = units;
        // PressForReward charges this figure, so it must follow the final unit count: 3 units at a
        // multiplier of 50 cost 150.
        if (!gift) offer.totalcost = units * offer.CostMultipliar;
        if (eng::ui::Text* price = At(PriceText, i))
            price->SetText(gift ? claimText : std::to_string(offer.totalcost));
        if (eng::ui::Text* count = At(ItemCountText, i)) count->SetText("X" + std::to_string(units));
        if (eng::ui::Text* name = At(OfferNames, i)) name->SetText(reward.rewardName);
        // Pictures go by offer index, not by slot.
        const size_t o = static_cast<size_t>(Order[static_cast<size_t>(i)]);
        if (eng::ui::Image* picture = At(PowerupImages, i); picture && o < PowerupSprites.size())
            picture->SetSprite(PowerupSprites[o]);
    }
    Check_Claimed();
}

void Shop_Manager::Check_Claimed() {
    const eng::SettingsStore& store = GetEngine().Settings();
    for (int i = 0; i < SlotCount(); ++i) {
        const int saved = store.GetInt(savedkeys::ShopClaimed(i), 0);
        // Anything but 0 counts as taken, so a damaged flag never pays a slot twice.
        if (saved != 0 && saved != 1)
            eng::LogWarn("Shop_Manager: \"{}\" = {}; the slot counts as taken", savedkeys::ShopClaimed(i),
                         saved);
        const bool taken = saved != 0;
        eng::ui::Button* button = At(shopButtons, i);
        if (button) {
            button->SetInteractable(!taken);
            if (auto* face = button->GetGameObject().GetComponent<eng::ui::Image>())
                face->SetSprite(taken ? ClaimedButtonSprite : i == 0 ? FreeButtonSprite : NormalButtonSprite);
        }
        if (eng::GameObject* face = At(ActiveFaces, i)) face->SetActive(!taken);
        if (eng::GameObject* mark = At(ClaimedMarks, i)) mark->SetActive(taken);
        if (taken)
            DeActiveCountText(i);
        else if (eng::ui::Text* count = At(ItemCountText, i))
            count->GetGameObject().SetActive(true);
    }
    RefreshDot();
}

void Shop_Manager::DeActiveCountText(int Index) {
    if (eng::ui::Text* count = At(ItemCountText, Index)) count->GetGameObject().SetActive(false);
}

// --- Taking ----------------------------------------------------------------------------------------

void Shop_Manager::PressForReward(int Num) {
    RewardData* offer = OfferIn(Num);
    // OfferIn bounds Num by the length of Order alone, so the slot count is checked as well.
    if (!offer || Num >= SlotCount()) {
        eng::LogWarn("Shop_Manager: no offer in slot {}; nothing taken", Num);
        return;
    }
    // The button is off once taken; a second tap in the same frame still finds the flag.
    if (Taken(Num)) {
        eng::LogInfo("Shop_Manager: slot {} was already taken in this roll", Num);
        Check_Claimed();
        return;
    }
    eng::SettingsStore& store = GetEngine().Settings();
    // Read before the reward is given, which may itself change the balance.
    const int coinsBefore = SavedCoins(store);
    if (Num == 0) {
        {
            eng::CommitUnit unit(store);
            store.SetInt(savedkeys::ShopClaimed(0), 1);
            offer->Rewards_for_1st_slot->GiveReward();
        }
        eng::LogInfo("Shop_Manager: free gift taken, {} x{}", offer->Rewards_for_1st_slot->id,
                     offer->Rewards_for_1st_slot->quantity);
        // Paid slots draw from 1 up, so only the gift can hold offer 0, the one that plays the
        // coin animation.
        if (Order[0] == 0)
            if (CoinsAnimationForStore* coins = coinsAnimationGameobject.Resolve()) {
                coins->coinsFrom = coinsBefore;
                coins->coinsTo = SavedCoins(store);
                // Off and on again restarts the animation if it is still active from before; its
                // two figures are set first so that it starts with them.
                coins->GetGameObject().SetActive(false);
                coins->GetGameObject().SetActive(true);
            }
    } else {
        // A balance equal to the price is enough: 150 coins buy a 150 offer and leave 0.
        if (coinsBefore < offer->totalcost) {
            eng::LogInfo("Shop_Manager: slot {} costs {}, the balance is {}; nothing bought", Num,
                         offer->totalcost, coinsBefore);
            ShowNotEnoughCoins();
            // This path returns before Check_Claimed, which would otherwise refresh the dot.
            RefreshDot();
            return;
        }
        {
            eng::CommitUnit unit(store);
            store.SetInt(savedkeys::ShopClaimed(Num), 1);
            // Must come before GiveReward: this writes a total worked out from the old balance,
            // and would wipe out any coins the reward had added.
            store.SetInt(GamePlayerPrefKeys::Coins, coinsBefore - offer->totalcost);
            offer->Rewards->GiveReward();
        }
        eng::LogInfo("Shop_Manager: bought {} x{} for {}", offer->Rewards->id, offer->Rewards->quantity,
                     offer->totalcost);
    }
    if (eng::ui::Button* button = At(shopButtons, Num)) button->SetInteractable(false);
    if (eng::GameObject* burst = At(Particles, Num)) {
        burst->SetActive(false);
        burst->SetActive(true);
    }
    Check_Claimed();
}

void Shop_Manager::ShowNotEnoughCoins() {
    UIManagerTrove* ui = UIManagerTrove::instance;
    eng::GameObject* panel = ui ? ui->notEnoughCoins.Resolve() : nullptr;
    if (!panel) {
        eng::LogWarn("Shop_Manager: no not-enough-coins panel to open");
        return;
    }
    panel->SetActive(true);
}

void Shop_Manager::RefreshDot() {
    GameManager* game = GameManager::instance;
    if (DotSystem* dots = game ? game->_dotSystem.Resolve() : nullptr) dots->DotSystemfor_ShopManager();
}

}  // namespace trove
