#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/Prefab.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace trove {

class Chest;
class ChestStore_ScriptableObject;
class Reward;

// The chest opening screen ("Reward Demo"): each tap reveals and grants the chest's next reward,
// the tap after the last shows them all in rows of four, and the next one closes the screen.
// Taps while a reveal plays are ignored, so no reward is granted twice.
class RewardVisualizer final : public eng::Component {
    TROVE_COMPONENT(RewardVisualizer)

  public:
    eng::Handle<eng::ui::Text> quantity, rewardName, rewardDiscription, remainingRewardsTxt;
    eng::Handle<eng::ui::Image> rewardImage, rewardIcon, chestImage;
    int remainingRewards = 0;
    int currentReward = 0;
    std::shared_ptr<Reward> coinsReward;
    std::shared_ptr<Chest> chest;
    eng::Handle<ChestStore_ScriptableObject> cheststore;
    // Canvas units (anchored positions) of the reward picture's reveal and of the chest's summary place.
    glm::vec2 RewardMovePosition{0.f, 0.f};
    glm::vec2 RewardPosition{0.f, 0.f};
    glm::vec2 ChestFinalPos{0.f, 0.f};
    eng::Handle<eng::GameObject> nameTextBg, quantityTextBg, RewardDiscriptionTextBg;
    bool rewardisGiving = false;
    bool ALLGiven = false;
    // A summary item: its root gets an Image child "Picture" and a Text child "Amount".
    Prefab ImagetoInstantiatel;
    // Where the summary rows go; a row: a fresh object under it.
    eng::Handle<eng::GameObject> parentPos;
    Prefab parenttoinatsntiate;
    eng::Handle<eng::GameObject> currentParent;
    // Canvas units between summary rows and between the items of a row.
    float rowPitch = 260.f;
    float itemPitch = 230.f;

    // The screen's tap.
    void OnTap();

    static constexpr float kBobHeight = 30.f;
    static constexpr float kBobSeconds = 0.3f;

  protected:
    void Start() override;

  private:
    void Reward_();
    eng::Routine AnimationsForReward();
    eng::Routine Collectreward();
    void Close();
    void ShowRemaining();

    eng::TweenRef bob_;
    bool coinsGranted_ = false;
};

}  // namespace trove
