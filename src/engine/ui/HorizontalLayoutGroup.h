#pragma once

#include "engine/ui/LayoutGroup.h"

namespace eng::ui {

// Children in a row, left to right, `spacing` apart.
class HorizontalLayoutGroup final : public AxisLayoutGroup {
    TROVE_COMPONENT(HorizontalLayoutGroup)

  public:
    HorizontalLayoutGroup() : AxisLayoutGroup(0) {}
};

}  // namespace eng::ui
