#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/gfx/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng::ui {
class Button;
class Image;
}  // namespace eng::ui

namespace trove {

// The reward panel behind a level's treasure boxes: a tapped box opens it on a random power-up,
// which the player collects by watching a rewarded video or declines. One lives in the gameplay
// scene; the game manager hands it out as inGameRewardedItemsManager.
class InGameRewardedItemsManager final : public eng::Component {
    TROVE_COMPONENT(InGameRewardedItemsManager)

  public:
    eng::Handle<eng::GameObject> ItemPickablePanel;  // the reward panel
    eng::Handle<eng::ui::Image> icon_Image;          // its reward picture
    eng::Handle<eng::ui::Button> collectionButton;   // collects the reward through a video
    // Pictures of the rewards: 0 compass, 1 magnifier, 2 timer. Further pictures can be drawn but
    // pay nothing.
    std::vector<eng::Sprite> iconSprites;
    int RandomReward = 0;  // the reward drawn when the panel last opened

    // The live one: the game manager's, else the first in the loaded scenes (null without one).
    [[nodiscard]] static InGameRewardedItemsManager* Current(eng::Engine& engine);
    // Whether the reward panel is showing.
    [[nodiscard]] bool IsPanelOpen() const;

    // Opens the panel on a freshly drawn reward.
    void SetTreasureboxRewardedPanel();
    // Points the collect button at the video of the drawn reward.
    void OnRewardedButton_Click();
    void showRewardedVideoCompass();
    void showRewardedVideoMagnifier();
    void showRewardedVideoTimer();
    // What a paid-out video grants: one unit, its event, the counters redrawn, the panel closed.
    void onVideoSucceedCallBackCompass();
    void onVideoSucceedCallBackMagnifier();
    void onVideoSucceedCallBackTimer();
    void NoThanksButton();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    enum class Payout { Compass, Magnifier, Timer };
    void ShowVideo(Payout payout);
    void Grant(Payout payout);
    void ClosePanel();

    uint64_t clickedId_ = 0;
};

}  // namespace trove
