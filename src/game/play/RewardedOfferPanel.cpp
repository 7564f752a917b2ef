/*
 * Serves two power-ups with one panel, a single flag choosing the picture, texts, button and
 * count. Both public openers go through Show, which fills the panel, stops the engine's time and
 * then makes it visible. Time stays stopped until something sets the scale again, which
 * CloseOfferPanel does as it hides the panel.
 */
#include "game/play/RewardedOfferPanel.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/economy/PowerUps.h"
#include "game/play/TimerCompass.h"

namespace trove {

namespace {
void SetActive(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}
}  // namespace

void RewardedOfferPanel::Awake() {
    // The level's compass controller closes this panel after its own payout.
    if (TimerCompass* compass = TimerCompass::instance; compass && !compass->RewOffScript)
        compass->RewOffScript = this;
}

void RewardedOfferPanel::SetForCompass() {
    Show(true);
}

void RewardedOfferPanel::SetForMagnif() {
    Show(false);
}

// Each handle is resolved on its own, so an unset piece is skipped and the rest still shows.
void RewardedOfferPanel::Show(bool compass) {
    SetActive(CompRewBtn, compass);
    SetActive(MagnifRewBtn, !compass);
    if (eng::ui::Image* icon = IconImg.Resolve()) icon->SetSprite(compass ? CompassSprite : magnifSprite);
    if (eng::ui::Text* heading = HeadingTxt.Resolve())
        heading->SetText(compass ? CompassHeading : MagnifHeading);
    if (eng::ui::Text* detail = DetailTxt.Resolve()) detail->SetText(compass ? CompDetail : magnifDetail);
    const int count =
        PowerUpCount(GetEngine().Settings(), compass ? PlayerPrefKeys::compass : PlayerPrefKeys::magnifier);
    if (eng::ui::Text* badge = NotifText.Resolve()) badge->SetText(std::to_string(count));
    SetActive(NotifBg, count > 0);
    GetEngine().GetTime().SetTimeScale(0.f);
    SetActive(OfferPanel, true);
}

// The scale becomes exactly 1, whatever it was before Show.
void RewardedOfferPanel::CloseOfferPanel() {
    GetEngine().GetTime().SetTimeScale(1.f);
    SetActive(OfferPanel, false);
}

}  // namespace trove
