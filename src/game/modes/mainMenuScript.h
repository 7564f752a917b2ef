#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/gfx/Texture.h"

#include <string>

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace trove {

class storeScript;

// The four tabs of the home screen's lower bar, left to right.
enum class LowerTab { Shop, Home, Challenge, Events };

// The lower tab bar: four tab images and a selected and an unselected sprite for each. The
// sprites are drawn at the size the tab should have, so a tab takes its sprite's native size.
class LowerbarItems final : public eng::Component {
    TROVE_COMPONENT(LowerbarItems)

  public:
    eng::Handle<eng::ui::Image> shopButton;
    eng::Handle<eng::ui::Image> homeButton;
    eng::Handle<eng::ui::Image> challengeModeButton;
    eng::Handle<eng::ui::Image> eventsButton;

    eng::Sprite shopButtonSelected, shopButtonUnSelected;
    eng::Sprite homeButtonSelected, homeButtonUnSelected;
    eng::Sprite challengeModeButtonSelected, challengeModeButtonUnSelected;
    eng::Sprite eventsButtonSelected, eventsButtonUnSelected;

    // The selected sprite on `tab`, the unselected one on the other three, all at native size.
    void Select(LowerTab tab);
    // The tab last selected.
    [[nodiscard]] LowerTab Selected() const { return selected_; }

  private:
    LowerTab selected_ = LowerTab::Home;
};

// The home screen's tab switcher: the regular level map, the challenge lists, the events, the
// daily missions, the store and the settings, all panels under mainMenuPanelsGO except the
// settings. Scene references are set by the home screen's builder; a missing one is skipped.
class mainMenuScript final : public eng::Component {
    TROVE_COMPONENT(mainMenuScript)

  public:
    // Set when it starts.
    static inline mainMenuScript* instance = nullptr;

    eng::Handle<eng::GameObject> SettingsPanel;
    eng::Handle<storeScript> StorePanel;
    eng::Handle<eng::GameObject> LevelSelectionPanel;
    eng::Handle<eng::GameObject> mainMenuPanelsGO;
    eng::Handle<eng::GameObject> ChallengePanelsGO;
    eng::Handle<eng::GameObject> eventPanel;
    eng::Handle<eng::GameObject> DailyTaskPanel;
    eng::Handle<eng::GameObject> DailyTaskMainPanel;
    eng::Handle<eng::GameObject> DailyTaskLockedInfoPanel;
    eng::Handle<eng::ui::Text> DailyTaskLocked_text;
    eng::Handle<LowerbarItems> lowerbarItems;

    // The regular level map, scrolled to its top, on its regular cards.
    void openLevelSelection();
    // The challenge lists, on the special one.
    void openChellengePanel();
    // The events, with the challenge lists put back on the special one behind them.
    void openEventPanel();
    // The daily missions, or the notice of how many levels unlock them.
    void open_Daily_Task_Pannel();
    void openStore();
    // The settings over the home screen, and back.
    void settingsPressed();
    void exitSettingsBtn();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void SelectTab(LowerTab tab);
    // Shows exactly `keep` of the tab panels (null: none of them).
    void ShowOnlyPanel(eng::GameObject* keep);
};

// "Complete " + L + " levels to unlock daily missions", L in its shortest decimal form.
[[nodiscard]] std::string DailyMissionsLockedText(double levels);
// The shortest decimal text that reads back as `value`: 2 for 2.0, 2.5 for 2.5.
[[nodiscard]] std::string ShortestDecimal(double value);

}  // namespace trove
