#pragma once

#include "engine/Component.h"

namespace eng::ui {

// Clips what the object's children draw, and where they can be hit, to its rect (its screen box,
// rotation ignored). A ScrollRect's viewport clips the same way without one.
class RectMask2D final : public Component {
    TROVE_COMPONENT(RectMask2D)
};

}  // namespace eng::ui
