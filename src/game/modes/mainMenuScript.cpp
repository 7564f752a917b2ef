/*
 * Switches the home screen between its panels. Each tab's open function gives ShowOnlyPanel the
 * one panel to keep, then moves the lower bar's highlight through SelectTab and prepares what the
 * panel shows. Objects are reached through handles that are resolved at the moment of use, and a
 * null result skips that step. The settings stand outside this scheme: they trade places with the
 * whole of mainMenuPanelsGO.
 */
#include "game/modes/mainMenuScript.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/modes/storeScript.h"
#include "game/play/ContentViewHandlers.h"
#include "game/play/UIManagerTrove.h"
#include "game/play/UiLocalPosition.h"
#include "game/shell/DotSystem.h"

#include <charconv>

namespace trove {

namespace {

void Show(const eng::Handle<eng::GameObject>& object, bool on) {
    if (eng::GameObject* o = object.Resolve()) o->SetActive(on);
}

// SetNativeSize takes its size from the sprite just assigned, so the assignment has to come first.
void Look(const eng::Handle<eng::ui::Image>& tab, const eng::Sprite& sprite) {
    eng::ui::Image* image = tab.Resolve();
    if (!image) return;
    image->sprite = sprite;
    image->SetNativeSize();
}

// StorePanel refers to a component, while the other panels are object handles. This gives the
// object the store sits on, so that it can be hidden and shown along with them; null when there is
// no store.
eng::GameObject* ObjectOf(const eng::Handle<storeScript>& store) {
    storeScript* s = store.Resolve();
    return s ? &s->GetGameObject() : nullptr;
}

}  // namespace

void LowerbarItems::Select(LowerTab tab) {
    selected_ = tab;
    Look(shopButton, tab == LowerTab::Shop ? shopButtonSelected : shopButtonUnSelected);
    Look(homeButton, tab == LowerTab::Home ? homeButtonSelected : homeButtonUnSelected);
    Look(challengeModeButton,
         tab == LowerTab::Challenge ? challengeModeButtonSelected : challengeModeButtonUnSelected);
    Look(eventsButton, tab == LowerTab::Events ? eventsButtonSelected : eventsButtonUnSelected);
}

void mainMenuScript::Start() {
    instance = this;
    Show(ChallengePanelsGO, false);
}

void mainMenuScript::OnDestroy() {
    // A later menu may have taken the pointer in its own Start, so only the current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

void mainMenuScript::SelectTab(LowerTab tab) {
    if (LowerbarItems* bar = lowerbarItems.Resolve()) bar->Select(tab);
}

void mainMenuScript::ShowOnlyPanel(eng::GameObject* keep) {
    // Opening a tab also leaves the settings. settingsPressed turned the parent of the tab panels
    // off, so it must come back on here or the kept panel would stay invisible beneath it.
    Show(SettingsPanel, false);
    Show(mainMenuPanelsGO, true);
    // Hide first, so a panel that saves when it goes has done so before the next one shows.
    const eng::Handle<eng::GameObject> panels[] = {LevelSelectionPanel, ChallengePanelsGO, eventPanel,
                                                   DailyTaskPanel, ObjectOf(StorePanel)};
    // The kept panel is passed over, so reopening the tab already on show does not switch it off
    // and on again.
    for (const auto& panel : panels)
        if (eng::GameObject* o = panel.Resolve(); o && o != keep) o->SetActive(false);
    if (keep) keep->SetActive(true);
}

void mainMenuScript::openLevelSelection() {
    ShowOnlyPanel(LevelSelectionPanel.Resolve());
    SelectTab(LowerTab::Home);
    // The regular and the word cards share this panel, so whichever was showing last is reset
    // here. In each pair of a button and its dummy, exactly one is turned on.
    if (UIManagerTrove* ui = UIManagerTrove::instance) {
        Show(ui->simpleLevelsContent, true);
        Show(ui->wordLevelsContent, false);
        Show(ui->WordLevelsBtn, true);
        Show(ui->WordLevelsBtnDummy, false);
        Show(ui->NormalLevelsBtn, false);
        Show(ui->NormalLevelsBtnDummy, true);
        eng::GameObject* content = ui->simpleLevelsContent.Resolve();
        // The scroll view moves whatever `content` points to, so it is pointed at the regular
        // cards before they are scrolled to the top.
        if (eng::ui::ScrollRect* view = ui->regularLevelsScrollView.Resolve(); view && content)
            view->content = &eng::ui::RectOf(*content);
        ScrollToTop(content);
    }
    MarkFirstTimeOpened(GetEngine(), FirstTimeList::WordLevels);
}

void mainMenuScript::openChellengePanel() {
    ShowOnlyPanel(ChallengePanelsGO.Resolve());
    SelectTab(LowerTab::Challenge);
    if (UIManagerTrove* ui = UIManagerTrove::instance) ui->Ch_SwitchToSpecial();
}

void mainMenuScript::openEventPanel() {
    ShowOnlyPanel(eventPanel.Resolve());
    SelectTab(LowerTab::Events);
    if (UIManagerTrove* ui = UIManagerTrove::instance) ui->Ch_SwitchToSpecial();
    FirebaseManager::logEvent("EventPanel");
}

void mainMenuScript::open_Daily_Task_Pannel() {
    // The frontier as the map saved it when it was last hidden; hiding it below saves it anew.
    const int unlocked =
        ReadSaved(GetEngine().Settings(), PlayerPrefKeys::levelUnlocked, savedrange::MapPosition);
    const double needed = FirebaseManager::LevelToUnlockDailyMission_Value();

    ShowOnlyPanel(DailyTaskPanel.Resolve());
    SelectTab(LowerTab::Home);
    // The saved value is a position, so one is added before comparing: with 5 needed, position 4
    // opens the missions and position 3 does not. The comparison is made in double because the
    // threshold may be fractional; 4.5 also opens at position 4.
    const bool open = needed <= static_cast<double>(unlocked) + 1.0;
    Show(DailyTaskMainPanel, open);
    Show(DailyTaskLockedInfoPanel, !open);
    if (!open)
        if (eng::ui::Text* text = DailyTaskLocked_text.Resolve())
            text->SetText(DailyMissionsLockedText(needed));
}

void mainMenuScript::openStore() {
    ShowOnlyPanel(ObjectOf(StorePanel));
    SelectTab(LowerTab::Shop);
    FirebaseManager::logEvent("Store");
}

void mainMenuScript::settingsPressed() {
    Show(SettingsPanel, true);
    // Hiding the parent leaves each tab panel's own active flag alone, so exitSettingsBtn brings
    // back the tab that was open.
    Show(mainMenuPanelsGO, false);
}

void mainMenuScript::exitSettingsBtn() {
    Show(mainMenuPanelsGO, true);
    Show(SettingsPanel, false);
}

std::string DailyMissionsLockedText(double levels) {
    // Only exactly 1 takes the singular; 1.5 gives "1.5 levels".
    return "Complete " + ShortestDecimal(levels) + (levels == 1.0 ? " level" : " levels") +
           " to unlock daily missions";
}

std::string ShortestDecimal(double value) {
    char buffer[64];
    // Without a format argument to_chars picks the shorter of plain and exponent form, so 10000
    // stays "10000" but 100000 becomes "1e+05". It writes no terminator, so the string is built up
    // to `end`.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace trove
