#pragma once

#include "engine/Component.h"

namespace eng::ui {

// Tells the layout group above what size this child wants (negative: its own size), or that it
// stays out of the layout (a badge over a list, say).
class LayoutElement final : public Component {
    TROVE_COMPONENT(LayoutElement)

  public:
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;
    bool ignoreLayout = false;
};

}  // namespace eng::ui
