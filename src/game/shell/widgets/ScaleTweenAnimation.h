#pragma once

#include "engine/Component.h"

#include <glm/vec2.hpp>

namespace trove {

// A gentle breathing: from the first frame on, the scale swings to ToScale and back, 1 s each way.
class ScaleTweenAnimation final : public eng::Component {
    TROVE_COMPONENT(ScaleTweenAnimation)

  public:
    glm::vec2 ToScale{1.1f, 1.1f};

    static constexpr float kSeconds = 1.f;

  protected:
    void Start() override;
};

}  // namespace trove
