#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace trove {

// The gameplay scene's UI owner. For now only the home-screen roots that a level start hides; the
// in-level list, power-up buttons and mode switches come with the level play and the main menu.
class UIManagerTrove final : public eng::Component {
    TROVE_COMPONENT(UIManagerTrove)

  public:
    static inline UIManagerTrove* instance = nullptr;

    eng::Handle<eng::GameObject> HomeUIPanels;
    eng::Handle<eng::GameObject> lowerBar_Buttons;

  protected:
    void Awake() override {
        if (!instance) instance = this;
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace trove
