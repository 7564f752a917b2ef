#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

namespace trove {

// The settings panel: the sound and vibration switches, a rate button and a back button. It
// reads the switches when it first wakes (the first time it is shown), writing "Sound" = 1 then
// if the key is missing; until that moment a fresh install plays no sound at all.
class settingsPanelScript final : public eng::Component {
    TROVE_COMPONENT(settingsPanelScript)

  public:
    // The toggles' on and off looks; exactly one of each pair is shown.
    eng::Handle<eng::GameObject> soundOnGO;
    eng::Handle<eng::GameObject> soundOffGO;
    eng::Handle<eng::GameObject> vibrationOnGO;
    eng::Handle<eng::GameObject> vibrationOffGO;

    bool sound = false;
    bool vibration = false;

    // The main menu's exitSettingsBtn (the home tab switcher), set by whoever builds the menu.
    std::function<void()> exitSettingsBtn;
    // The store's page address the application identifier is added to (authored).
    std::string storePageAddress;

    // The sound toggle: flips `sound`, saves it, and starts or stops the music.
    void soundManagerFunction();
    // The vibration toggle: flips `vibration` and saves it.
    void vibrationManagerFunction();
    void rateUS();
    void backBtn();

  protected:
    void Awake() override;

  private:
    void ShowToggles() const;
    static void StartMusic();
    static void StopMusic();
};

}  // namespace trove
