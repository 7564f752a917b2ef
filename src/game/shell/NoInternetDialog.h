#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace trove {

// The dialog that holds the game while the device is offline and the check is on: retry, or quit.
class NoInternetDialog final : public eng::Component {
    TROVE_COMPONENT(NoInternetDialog)

  public:
    eng::Handle<eng::GameObject> portrait;
    eng::Handle<eng::GameObject> landscape;

    // Ends the app. Everything played so far is written to disk before.
    void quite();
    // Back online: the dialog goes and the game runs at full speed again. Still offline: a toast.
    void retry();

  protected:
    void OnEnable() override;
};

}  // namespace trove
