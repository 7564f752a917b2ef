#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <cstdint>

namespace trove {

// Keeps a level's treasure box hidden until the player has had the chest tutorial: the box shows
// when this becomes active if the remote flag "InGameRewarded_Items" allows and the compass
// tutorial has run, or the moment the chest tutorial raises InGameTreasureBoxEnabled.
class TreasureBox_Pickable final : public eng::Component {
    TROVE_COMPONENT(TreasureBox_Pickable)

  public:
    eng::Handle<eng::GameObject> treasureboxObjToEnable;  // the box

    void TreasureBoxEnabled();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t enabledId_ = 0;
};

}  // namespace trove
