#pragma once

#include "engine/Component.h"

namespace trove {

// Fits the view to the screen's shape when it starts: orthographic size 3 x height / width.
class CameraResize final : public eng::Component {
    TROVE_COMPONENT(CameraResize)

  public:
    float defaultSize = 5.f;  // authored, not used

  protected:
    void Start() override;
};

}  // namespace trove
