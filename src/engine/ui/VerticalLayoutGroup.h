#pragma once

#include "engine/ui/LayoutGroup.h"

namespace eng::ui {

// Children in a column, top to bottom, `spacing` apart.
class VerticalLayoutGroup final : public AxisLayoutGroup {
    TROVE_COMPONENT(VerticalLayoutGroup)

  public:
    VerticalLayoutGroup() : AxisLayoutGroup(1) {}
};

}  // namespace eng::ui
