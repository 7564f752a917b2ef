#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <optional>
#include <string>

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace trove {

// The info panel the challenge levels share: a tapped challenge button writes its level's title,
// description and picture here, and the panel covers the level until its start button is pressed.
// Its time line tells how long the countdown that the start button sets off will run.
class SpecialLevelInfoPanel final : public eng::Component {
    TROVE_COMPONENT(SpecialLevelInfoPanel)

  public:
    eng::Handle<eng::ui::Text> Title;
    eng::Handle<eng::ui::Text> discription;
    eng::Handle<eng::ui::Image> popupImage;
    eng::Handle<eng::ui::Text> timeText;
    // "{seconds}" stands for the countdown's length.
    std::string timeLimitText = "You have {seconds} seconds.";
    std::string noTimeText = "No time limit";

    // The countdown of the level behind the panel, or none.
    void ShowTimeLimit(std::optional<float> seconds);
};

// `text` with every "{seconds}" replaced by `seconds`, rounded to whole seconds ("1 second" for one).
[[nodiscard]] std::string WithSeconds(std::string text, float seconds);

}  // namespace trove
