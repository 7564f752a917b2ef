#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <glm/vec2.hpp>

namespace eng {
class SpriteRenderer;
}

namespace trove {

// What covers a closed area and how it leaves: switched on when the area opens, the cover drifts
// by `drift` while it fades out, then goes away. Plays once.
class AreaRevealAnimation final : public eng::Component {
    TROVE_COMPONENT(AreaRevealAnimation)

  public:
    eng::Handle<eng::SpriteRenderer> cover;
    glm::vec2 drift{0.f, 0.f};  // world units
    float duration = 2.f;       // seconds

    [[nodiscard]] bool Played() const { return played_; }

  protected:
    void OnEnable() override;

  private:
    bool played_ = false;
};

}  // namespace trove
