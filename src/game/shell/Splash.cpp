/*
 * Runs the first screen: resets settings on start if the tutorial was never finished, then loads
 * the game after a short wait unless the consent panel interrupts. LoadLevelCor ties the parts
 * together: LoadLevel replaces the pending wait, OpenConsentPanel cancels it, and either answer on
 * the panel starts it again. Two keys record consent: the presence of one says the question was
 * put, the value of the other holds the answer.
 */
#include "game/shell/Splash.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/ads/Karvex.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/shell/MyLoading.h"

namespace trove {

namespace {
constexpr float kLoadDelaySeconds = 1.5f;
constexpr float kPanelSeconds = 0.25f;

void SetActive(const eng::Handle<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.Resolve()) o->SetActive(active);
}
}  // namespace

void Splash::Start() {
    eng::SettingsStore& store = GetEngine().Settings();
    // Until the first level's tutorial has been finished every launch starts from nothing.
    if (!ReadSavedFlag(store, LaunchPrefKeys::TutorialPlayed)) {
        // The launch count is the app's, not the player's progress: it survives the wipe, so the
        // second launch is session 2 whether or not the tutorial was finished.
        const bool counted = store.HasKey(Karvex::kSessionKey);
        // Read before DeleteAll, which would erase it; written back only if it was there, so an
        // absent count stays absent.
        const int session = store.GetInt(Karvex::kSessionKey, 0);
        store.DeleteAll();
        store.SetInt(LaunchPrefKeys::FT, 1);
        if (counted) store.SetInt(Karvex::kSessionKey, session);
    }
    if (!store.HasKey(PlayerPrefKeys::FirstAppOpen)) store.SetInt(PlayerPrefKeys::FirstAppOpen, 0);
    LoadLevel();
    if (eng::ui::Text* label = versionText.Resolve())
        label->SetText(GetEngine().GetPlatform().ApplicationVersion());
    // Evaluated after the wipe, which also removes the consent key, so the link returns for a
    // player whose settings were just reset.
    SetActive(consentLink, !store.HasKey(PlayerPrefKeys::Consent));
}

void Splash::LoadLevel() {
    // A pending wait left running would call LoadScene a second time.
    StopLoadLevelCor();
    LoadLevelCor = StartCoroutine(delayLoadLevel());
}

void Splash::StopLoadLevelCor() {
    if (LoadLevelCor) StopCoroutine(LoadLevelCor);
    LoadLevelCor = {};
}

eng::Routine Splash::delayLoadLevel() {
    co_await eng::NextFrame();
    co_await eng::Wait(kLoadDelaySeconds);
    if (MyLoading* bar = myLoading.Resolve())
        bar->LoadScene();
    else
        eng::LogError("Splash: no loading bar to load the game with");
}

void Splash::CheckConsent() {
    try {
        eng::SettingsStore& store = GetEngine().Settings();
        if (store.HasKey(PlayerPrefKeys::Consent)) {
            SetActive(consentPanel, false);
            SetActive(loading, true);
            LoadLevel();
            return;
        }
        // The key's presence is what the test above reads, not its value, so the question counts
        // as put from here on, answered or not.
        store.SetInt(PlayerPrefKeys::Consent, 0);
        if (eng::GameObject* panel = consentPanel.Resolve()) {
            panel->SetActive(true);
            // A closing tween from Answer may still run; it would shrink the panel again and hide
            // it at its end.
            GetEngine().Tweens().Kill(panel->Id());
            eng::tween::Scale(*panel, 1.f, kPanelSeconds).SetEase(eng::Ease::InOutQuad);
        }
        SetActive(loading, false);
    } catch (const std::exception& e) {
        eng::LogError("Splash: CheckConsent failed: {}", e.what());
    }
}

void Splash::Accept() {
    Answer(1);
}
void Splash::NoThanks() {
    Answer(0);
}

void Splash::Answer(int grantValue) {
    try {
        if (eng::GameObject* panel = consentPanel.Resolve()) {
            GetEngine().Tweens().Kill(panel->Id());
            eng::tween::Scale(*panel, 0.f, kPanelSeconds)
                .SetEase(eng::Ease::InOutQuad)
                .OnComplete([handle = consentPanel] {
                    // The handle is captured, not the pointer, because the panel can be destroyed
                    // during the 0.25 s of the tween.
                    if (eng::GameObject* p = handle.Resolve()) p->SetActive(false);
                });
        }
        SetActive(loading, true);
        GetEngine().Settings().SetInt(PlayerPrefKeys::ConsentGrantValue, grantValue);
        LoadLevel();
    } catch (const std::exception& e) {
        eng::LogError("Splash: {} failed: {}", grantValue == 1 ? "Accept" : "NoThanks", e.what());
    }
}

// Stores the same grant value as Accept and marks the question as put, but leaves the panel and
// the pending load alone.
void Splash::AcceptIosATT() {
    GetEngine().Settings().SetInt(PlayerPrefKeys::ConsentGrantValue, 1);
    GetEngine().Settings().SetInt(PlayerPrefKeys::Consent, 0);
}

void Splash::RejectIosATT() {
    GetEngine().Settings().SetInt(PlayerPrefKeys::ConsentGrantValue, 0);
    GetEngine().Settings().SetInt(PlayerPrefKeys::Consent, 0);
}

void Splash::PrivacyPolicy() {
    OpenPage(privacyPolicyUrl, "privacy policy");
}
void Splash::TermsAndCondition() {
    OpenPage(termsUrl, "terms");
}

void Splash::OpenPage(const std::string& url, const char* what) {
    if (url.empty()) {
        eng::LogWarn("Splash: no {} page is set", what);
        return;
    }
    if (!GetEngine().GetPlatform().OpenUrl(url))
        eng::LogWarn("Splash: could not open the {} page {}", what, url);
}

void Splash::OpenConsentPanel() {
    const MyLoading* bar = myLoading.Resolve();
    if (bar && bar->LoadingScene) return;  // too late: the game is on its way in
    // Has to come before CheckConsent: if the question was already put, that call starts the load
    // again, and stopping afterwards would leave the splash waiting.
    StopLoadLevelCor();
    CheckConsent();
    SetActive(consentLink, false);
}

}  // namespace trove
