#include "game/shell/ATTDialog.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/Karvex.h"

namespace trove {

namespace {
// Shows `chosen` and hides `other`.
void ShowVariant(const eng::Handle<eng::GameObject>& chosen, const eng::Handle<eng::GameObject>& other) {
    if (eng::GameObject* o = other.Resolve()) o->SetActive(false);
    if (eng::GameObject* c = chosen.Resolve()) c->SetActive(true);
}
}  // namespace

void ATTDialog::Start() {
    if (GetEngine().GetPlatform().ScreenOrientation() == eng::Orientation::Portrait)
        ShowVariant(portrait, landscape);
    else
        ShowVariant(landscape, portrait);
}

void ATTDialog::OKClicked() {
    eng::LogInfo("Karvex: Showing ATT Dialog.");
}

void ATTDialog::AuthorizationTrackingReceived(int status) {
    if (Karvex* kx = Karvex::Instance())
        kx->ATTStatusRecieved(status);
    else
        eng::LogWarn("ATTDialog: tracking authorisation status {} came before the ads layer", status);
}

}  // namespace trove
