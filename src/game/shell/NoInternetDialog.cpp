/*
 * Picks one of the dialog's two forms when enabled, and answers its two buttons. A retry asks the
 * platform about the network at that moment; the ads layer is optional throughout, and without it
 * the dialog restores the time scale itself.
 */
#include "game/shell/NoInternetDialog.h"

#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/KarvexServices.h"

namespace trove {

namespace {
void Show(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}
}  // namespace

void NoInternetDialog::OnEnable() {
    const bool landscapeLeft =
        GetEngine().GetPlatform().ScreenOrientation() == eng::Orientation::LandscapeLeft;
    Show(landscape, landscapeLeft);
    Show(portrait, !landscapeLeft);
}

void NoInternetDialog::quite() {
    if (KarvexServices* kx = KarvexServices::instance) kx->logEvent("AppQuitNoInternet");
    // A quit from here must not cost the player the frame's progress, nor anything still pending.
    GetEngine().Settings().Save();
    GetEngine().GetPlatform().Quit();
}

void NoInternetDialog::retry() {
    KarvexServices* kx = KarvexServices::instance;
    eng::Platform& platform = GetEngine().GetPlatform();
    if (platform.InternetReachability() != eng::Reachability::NotReachable) {
        // Both forms go off, whichever one OnEnable chose, so nothing has to remember that choice.
        Show(portrait, false);
        Show(landscape, false);
        if (kx)
            kx->disableNoInternetDialog();
        else
            GetEngine().GetTime().SetTimeScale(1.f);
        return;
    }
    if (kx) {
        kx->logEvent("RetryInternetCheck");
        kx->log("There is No Network Connection.");
    }
    // Outside the check above, so the player gets an answer even when there is no ads layer.
    platform.ShowToast("Please Check Your Internet Connection Before Retrying.");
}

}  // namespace trove
