/*
 * Picks a layout once at start, then checks each frame whether the ads layer's consent flow has
 * settled. When it has, the tracking authorisation is requested a single time and its status
 * handed to Karvex, either from the callback or at once when there is no tracking service.
 */
#include "game/shell/ATTDialog.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/Karvex.h"
#include "services/Consent.h"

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

void ATTDialog::Update() {
    if (asked_) return;
    const Karvex* kx = Karvex::Instance();
    // Returning with asked_ still false makes the next frame try again.
    if (!kx || !kx->ConsentSettled()) return;
    // Set before the request, so no later frame can ask a second time.
    asked_ = true;
    svc::TrackingAuthorization* tracking = svc::CurrentTracking();
    if (!tracking) {
        AuthorizationTrackingReceived(svc::TrackingAuthorization::kNoTrackingPrompt);
        return;
    }
    if (tracking->WillPrompt()) OKClicked();
    // The answer may come after the splash is gone; it still reaches the ads layer.
    tracking->RequestAuthorization([](int status) {
        // The callback captures nothing and looks the ads layer up afresh, so it does not depend
        // on this component still existing.
        if (Karvex* k = Karvex::Instance())
            k->ATTStatusRecieved(status);
        else
            eng::LogWarn("ATTDialog: tracking authorisation status {} came after the ads layer", status);
    });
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
