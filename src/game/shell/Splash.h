#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <string>

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace trove {

class MyLoading;

// The first screen: resets the saved settings of a player who never finished the first level,
// shows the version, runs the consent panel, and 1.5 s after it starts hands over to the loading
// bar.
class Splash final : public eng::Component {
    TROVE_COMPONENT(Splash)

  public:
    eng::Handle<eng::GameObject> consentPanel;
    // Shown while loading (the bar and its label).
    eng::Handle<eng::GameObject> loading;
    eng::Handle<eng::ui::Image> fillBar;
    eng::Handle<eng::ui::Text> versionText;
    eng::Handle<MyLoading> myLoading;
    // The running timed load, if any.
    eng::RoutineHandle LoadLevelCor;

    // Authored web pages (http or https).
    std::string privacyPolicyUrl;
    std::string termsUrl;
    // The splash's "privacy choices" link; shown while the consent question was never asked.
    eng::Handle<eng::GameObject> consentLink;

    // Restarts the timed load.
    void LoadLevel();
    void StopLoadLevelCor();

    // Asks for consent unless it was asked before, in which case loading goes on.
    void CheckConsent();
    void Accept();
    void NoThanks();
    // The answers of the tracking prompt.
    void AcceptIosATT();
    void RejectIosATT();

    void PrivacyPolicy();
    void TermsAndCondition();

    // The privacy link: holds the load while the panel is up (the answer restarts it).
    void OpenConsentPanel();

  protected:
    void Start() override;

  private:
    eng::Routine delayLoadLevel();
    void Answer(int grantValue);
    void OpenPage(const std::string& url, const char* what);
};

}  // namespace trove
