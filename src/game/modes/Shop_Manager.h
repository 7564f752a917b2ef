#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/gfx/Texture.h"
#include "game/economy/RewardData.h"

#include <string>
#include <vector>

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace trove {

class CoinsAnimationForStore;

// The daily shop on the store panel: a row of slots, slot 0 the day's free gift, the others
// selling power-ups for coins. Once a day, and for a rewarded video, it rolls which offer each
// slot shows and how many units it holds; each slot can be taken once per roll. The roll, its
// quantities and the taken flags are saved, so a restart shows and sells what was rolled.
class Shop_Manager final : public eng::Component {
    TROVE_COMPONENT(Shop_Manager)

  public:
    static inline Shop_Manager* instance = nullptr;

    // The offers; index = offer index. Holds at least as many offers as there are slots.
    std::vector<RewardData> _rewardData;
    // Per slot: the button (its image takes the button sprites), the offer's picture, the price
    // and "X" + units labels, and the burst shown when the slot is taken. The slot count is the
    // length of PowerupImages.
    std::vector<eng::Handle<eng::ui::Button>> shopButtons;
    std::vector<eng::Handle<eng::ui::Image>> PowerupImages;
    std::vector<eng::Handle<eng::ui::Text>> PriceText;
    std::vector<eng::Handle<eng::ui::Text>> ItemCountText;
    std::vector<eng::Handle<eng::GameObject>> Particles;
    // Per slot: the button's face while the slot can be taken, and its mark once it was.
    std::vector<eng::Handle<eng::GameObject>> ActiveFaces;
    std::vector<eng::Handle<eng::GameObject>> ClaimedMarks;
    // Per slot, optional: the offer's name.
    std::vector<eng::Handle<eng::ui::Text>> OfferNames;
    // One picture per offer index.
    std::vector<eng::Sprite> PowerupSprites;
    eng::Sprite FreeButtonSprite;
    eng::Sprite NormalButtonSprite;
    eng::Sprite ClaimedButtonSprite;
    // The offer index shown in each slot, as last rolled or restored.
    std::vector<int> Order;
    eng::Handle<CoinsAnimationForStore> coinsAnimationGameobject;
    // The free gift's price label.
    std::string claimText = "Claim";
    // Shown as a toast when a re-roll finds no video to play.
    std::string noVideoText;

    // Raised when a rewarded video paid for a re-roll, after the new roll is saved: the daily
    // missions count it as a watched video.
    eng::Signal<> RewardedVideoWatched;

    [[nodiscard]] int SlotCount() const { return static_cast<int>(PowerupImages.size()); }

    // Rolls the shop anew: every slot available again, slots 1 and up showing distinct offers
    // from 1 .. N-1, slot 0 any offer. Saved as one unit.
    void ResetShop();
    // The re-roll button: a rewarded video at the default placement; a video that pays out rolls
    // the shop, one that does not changes nothing.
    void WatchAdtoResetShop();
    // A slot's button. Slot 0 takes the free gift; the others buy for coins, or open the
    // not-enough-coins panel and change nothing when the balance is short.
    void PressForReward(int Num);
    // Shows the saved roll. A saved roll that does not read (an offer index out of range, slots
    // sharing an offer, a unit count out of its range) is mended with a log line: offers rolled
    // anew, taken slots staying taken.
    void AssignValues();
    // Shows each slot taken or available.
    void Check_Claimed();
    void DeActiveCountText(int Index);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    enum class Claims { Clear, Keep };
    void Roll(Claims claims);
    // Draws the slot's units into its offer's reward and returns them.
    int RollUnits(int slot);
    [[nodiscard]] bool SavedOrderReads() const;
    [[nodiscard]] bool Taken(int slot) const;
    [[nodiscard]] RewardData* OfferIn(int slot);
    void RefreshDot();
    void ShowNotEnoughCoins();
};

}  // namespace trove
