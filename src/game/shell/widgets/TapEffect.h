#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

#include <vector>

namespace eng {
class SpriteRenderer;
}

namespace trove {

// One piece of a tap effect (a sprite child of the effect) and the way it moves each time the
// effect is shown. Positions are local world units, rotations degrees counter-clockwise.
struct TapEffectPart {
    eng::Handle<eng::GameObject> object;
    glm::vec2 from{0.f, 0.f};
    glm::vec2 moveBy{0.f, 0.f};
    float rotation = 0.f;
    float spin = 0.f;  // degrees turned over `seconds`
    glm::vec2 scaleFrom{1.f, 1.f};
    glm::vec2 scaleTo{1.f, 1.f};
    // The move, the spin and the scale run together over `seconds` with `ease`.
    float seconds = 0.3f;
    eng::Ease ease = eng::Ease::OutQuad;
    float alpha = 1.f;
    float fadeDelay = 0.f;  // seconds shown at `alpha` before it fades to nothing (in-quad)
    float fadeSeconds = 0.3f;
};

// A short burst that plays each time its object is switched on: every part starts over from its
// start values, so a pooled copy looks the same on every use. One tween drives all the parts, so
// a show costs one tween whatever the number of parts. Switching it off ends the play. The effect
// never hides itself; its pool does, after Duration() when every part has faded.
class TapEffect final : public eng::Component {
    TROVE_COMPONENT(TapEffect)

  public:
    std::vector<TapEffectPart> parts;

    // Seconds from the show until the last part has stopped and faded.
    [[nodiscard]] float Duration() const;
    // Puts every part where it is `seconds` into the play.
    void Apply(float seconds);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<eng::Handle<eng::SpriteRenderer>> sprites_;  // per part, found at the first show
    eng::TweenRef play_;
};

}  // namespace trove
