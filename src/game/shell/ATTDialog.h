#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace trove {

// The screen shown before the system's app-tracking prompt, in the variant that fits the screen.
class ATTDialog final : public eng::Component {
    TROVE_COMPONENT(ATTDialog)

  public:
    eng::Handle<eng::GameObject> portrait;
    eng::Handle<eng::GameObject> landscape;

    void OKClicked();
    // The platform's tracking-authorisation status, for the ads layer.
    void AuthorizationTrackingReceived(int status);

  protected:
    void Start() override;
};

}  // namespace trove
