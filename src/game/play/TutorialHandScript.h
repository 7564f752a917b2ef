#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
}

namespace trove {

// On a tutorial hand: the hand pops in each time it is switched on, and its animations call the
// two sounds.
class TutorialHandScript final : public eng::Component {
    TROVE_COMPONENT(TutorialHandScript)

  public:
    eng::Handle<eng::GameObject> ScaleObject;  // the picture that pops (its own object when unset)
    bool canScaleWithScript = true;

    static constexpr float kPopScale = 1.35f;
    static constexpr float kPopSeconds = 0.5f;

    // The tutorial tap and the zoom-with-hands sounds; they play whatever "Sound" says.
    void PlaySound();
    void PlayZoomInSound();

  protected:
    void OnEnable() override;
};

}  // namespace trove
