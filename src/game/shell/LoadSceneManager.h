#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace trove {

// A leftover of an older start-up: it loads nothing.
class LoadSceneManager final : public eng::Component {
    TROVE_COMPONENT(LoadSceneManager)

  public:
    static inline LoadSceneManager* instance = nullptr;
    bool isLoadMenu = false;

    void LoadMenuScene() {}
    // Only waits 2 s.
    [[nodiscard]] eng::Routine LoadMenu();

  protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace trove
