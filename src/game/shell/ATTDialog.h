#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace trove {

// The screen shown before the system's app-tracking prompt, in the variant that fits the screen.
// Once the ads layer's consent flow has ended it asks the platform's tracking authorisation once
// and passes the status on (100 where the platform has no such prompt).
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
    void Update() override;

  private:
    bool asked_ = false;
};

}  // namespace trove
