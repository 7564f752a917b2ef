#pragma once

#include "engine/Component.h"
#include "game/ads/FirebaseManager.h"

namespace trove {

// The game's hooks into the remote configuration, registered when the start-up scene starts: four
// integer defaults of its own, and a step after each fetch that only logs that the game's remote
// values were read (the game reads its tuning through the named getters when it needs them).
class SetFirebaseDefaults final : public eng::Component {
    TROVE_COMPONENT(SetFirebaseDefaults)

  public:
    static void setFirebaseRemoteDefaults(FirebaseManager::Defaults& defaults);
    static void fetchFirebaseRemoveValues();

  protected:
    void Start() override;
};

}  // namespace trove
