#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/economy/CustomType.h"

#include <glm/vec2.hpp>

#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace trove {

class DailyRewardManager;

// A few sparks that fly from a claimed row to the main bar.
class ClaimFlight final : public eng::Component {
    TROVE_COMPONENT(ClaimFlight)

  public:
    // The sparks (inactive UI objects) and where they fly to.
    std::vector<eng::Handle<eng::GameObject>> pieces;
    eng::Handle<eng::GameObject> target;
    static constexpr float kSeconds = 0.55f;
    static constexpr float kStagger = 0.05f;

    // Flies every spark from `from` (screen pixels) to the target.
    void Play(glm::vec2 from);
};

// One row of the missions tab: the mission's text and progress, and a go control while it is not
// completed, a claim control once it is, and a claimed mark after the claim.
class DailyTaskDefinerSc final : public eng::Component {
    TROVE_COMPONENT(DailyTaskDefinerSc)

  public:
    eng::Handle<DailyRewardManager> dailyRewardManager;
    int DefinerNumber = 0;
    CustomType taskType = CustomType::Compass;
    eng::Handle<ClaimFlight> hatanim;

    eng::Handle<eng::ui::Text> descriptionText;
    eng::Handle<eng::ui::Image> progressFill;
    eng::Handle<eng::ui::Text> progressText;
    eng::Handle<eng::GameObject> goButton;
    eng::Handle<eng::GameObject> claimButton;
    eng::Handle<eng::GameObject> claimedMark;

    enum class Look { Go, Claim, Claimed };
    void Show(Look look, int current, int target);

    // The go control: to where the mission can be played.
    void GoNow();
    // The claim control: claims once (a second press, or one while claiming, does nothing), flies
    // the sparks, and after 0.6 s moves the bar.
    void MewFillBar();
    [[nodiscard]] bool Claiming() const { return claiming_; }

    static constexpr float kClaimDelay = 0.6f;

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    eng::Routine AfterClaim();
    bool claiming_ = false;
};

}  // namespace trove
