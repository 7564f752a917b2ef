/*
 * Keeps two saved switches, sound and vibration, in step with the toggle objects on the panel, and
 * the background music in step with the first. Awake reads the stored flags into the members; each
 * toggle method then flips its member, redraws both pairs and writes the flag back. Music goes
 * through the live SoundsManager, and without one starting or stopping it does nothing.
 */
#include "game/shell/settingsPanelScript.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/shell/SoundsManager.h"
#include "game/shell/StorePage.h"

namespace trove {

namespace {

void Show(const eng::Handle<eng::GameObject>& object, bool shown) {
    if (eng::GameObject* o = object.Resolve()) o->SetActive(shown);
}

}  // namespace

void settingsPanelScript::Awake() {
    eng::SettingsStore& store = GetEngine().Settings();
    // Written before SoundIsOn reads it, since a missing flag reads as 0 and the music would be
    // stopped below.
    if (!store.HasKey(PlayerPrefKeys::Sound)) store.SetInt(PlayerPrefKeys::Sound, 1);
    sound = SoundIsOn(store);
    if (sound)
        StartMusic();
    else
        StopMusic();
    vibration = VibrateIsOn(store);
    ShowToggles();
}

void settingsPanelScript::ShowToggles() const {
    Show(soundOnGO, sound);
    Show(soundOffGO, !sound);
    Show(vibrationOnGO, vibration);
    Show(vibrationOffGO, !vibration);
}

void settingsPanelScript::StartMusic() {
    // Starts the clip at volume 0 while the music is silenced for a relaxing level, so the toggle
    // does not break the silence.
    if (SoundsManager* sm = SoundsManager::instance) sm->PlayBackGroundSound(sm->BGAS.Resolve());
}

void settingsPanelScript::StopMusic() {
    if (SoundsManager* sm = SoundsManager::instance)
        if (eng::AudioSource* music = sm->BGAS.Resolve()) music->Stop();
}

void settingsPanelScript::soundManagerFunction() {
    sound = !sound;
    ShowToggles();
    GetEngine().Settings().SetInt(PlayerPrefKeys::Sound, sound ? 1 : 0);
    if (sound)
        StartMusic();
    else
        StopMusic();
}

void settingsPanelScript::vibrationManagerFunction() {
    vibration = !vibration;
    ShowToggles();
    GetEngine().Settings().SetInt(PlayerPrefKeys::Vibrate, vibration ? 1 : 0);
}

void settingsPanelScript::rateUS() {
    OpenStorePage(GetEngine(), storePageAddress);
}

void settingsPanelScript::backBtn() {
    if (exitSettingsBtn)
        exitSettingsBtn();
    else
        eng::LogWarn("settingsPanelScript: no main menu to go back to");
}

}  // namespace trove
