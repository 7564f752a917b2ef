#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace trove {

// The info panel the challenge levels share: a tapped challenge button writes its level's title,
// description and picture here, and the panel covers the level until its start button is pressed.
class SpecialLevelInfoPanel final : public eng::Component {
    TROVE_COMPONENT(SpecialLevelInfoPanel)

  public:
    eng::Handle<eng::ui::Text> Title;
    eng::Handle<eng::ui::Text> discription;
    eng::Handle<eng::ui::Image> popupImage;
};

}  // namespace trove
