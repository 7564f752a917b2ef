#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace trove {

// The tracking pre-prompt's other layout switch: landscape only for landscape-left.
class CustomATT final : public eng::Component {
    TROVE_COMPONENT(CustomATT)

  public:
    eng::Handle<eng::GameObject> landscape;
    eng::Handle<eng::GameObject> portait;

  protected:
    void Start() override;
};

}  // namespace trove
