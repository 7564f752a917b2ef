#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <vector>

namespace eng::ui {
class Text;
}

namespace trove {

// The level-complete dialog's face: each time it shows it writes which level was completed and the
// coins the level paid (one a find, so one for every object of the level), and pops its stars in.
class LevelCompleteView final : public eng::Component {
    TROVE_COMPONENT(LevelCompleteView)

  public:
    eng::Handle<eng::ui::Text> levelText;
    eng::Handle<eng::ui::Text> coinsText;
    // Popped in one after another.
    std::vector<eng::Handle<eng::GameObject>> stars;

    static constexpr float kStarDelay = 0.25f;
    static constexpr float kStarStagger = 0.15f;
    static constexpr float kStarSeconds = 0.35f;

    // Objects of the level as the icon list counts them.
    [[nodiscard]] static int CoinsEarned();

  protected:
    void OnEnable() override;
};

}  // namespace trove
