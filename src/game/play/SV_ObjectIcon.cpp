/*
 * Keeps one list cell in step with the saved collected count and its own TotalObjects. Naming the
 * cell comes first, since the object's name is part of the key its count is read under. Each
 * refresh takes off the finished look and restarts a delay, after which updateSibling reads the
 * count again and restores that look if the kind is complete. Presses use a separate routine for
 * hiding the name, so neither timer disturbs the other.
 */
#include "game/play/SV_ObjectIcon.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SavedNumbers.h"
#include "game/play/ContentViewHandlers.h"
#include "game/play/ItemsNameHandler.h"
#include "game/play/PlayContext.h"

namespace trove {

namespace {

void Show(const eng::Handle<eng::GameObject>& object, bool on) {
    if (eng::GameObject* o = object.Resolve()) o->SetActive(on);
}

}  // namespace

void SV_ObjectIcon::Awake() {
    objRectTransform = GetGameObject().GetComponent<eng::ui::RectTransform>();
}

// A cell that was disabled needs its total set again before it can count as finished, since
// updateSibling turns away a total of 0.
void SV_ObjectIcon::OnDisable() {
    TotalObjects = 0;
    setBackFalse();
}

const std::string& SV_ObjectIcon::IconName() const {
    return GetGameObject().Name();
}

// Read from the settings on every call, under the mode and level number of that moment, so a find
// saved elsewhere shows at the next refresh.
int SV_ObjectIcon::CollectedCount() const {
    eng::Engine& engine = GetEngine();
    return ReadSaved(engine.Settings(),
                     CollectedKey(play::CurrentMode(), play::LevelNumber(engine), IconName()),
                     savedrange::Count);
}

void SV_ObjectIcon::setIconProperties(const std::string& IconName, eng::Sprite IconSpr) {
    // Has to precede updateCollectedText below: with the old name still in place, CollectedCount
    // would read another kind's count.
    GetGameObject().SetName(IconName);
    const ItemsNameHandler* names = ItemsNameHandler::Instance;
    // Only the text on screen goes through the names handler; the saved key is built from the raw
    // IconName.
    const std::string shown = names ? names->GetStringFromList(IconName) : IconName;
    if (eng::ui::Text* label = nameText.Resolve()) label->SetText(shown);
    if (eng::ui::Text* word = wordText.Resolve()) word->SetText(shown);
    Show(textParent, !play::RelaxingLevel());
    if (play::CurrentMode() != GameMode::CH_Special) {
        eng::Engine& engine = GetEngine();
        const std::string key = CollectedKey(play::CurrentMode(), play::LevelNumber(engine), IconName);
        // Written only when missing, so a count already saved for this level is kept.
        if (!engine.Settings().HasKey(key)) engine.Settings().SetInt(key, 0);
    }
    if (eng::ui::Image* image = childImg.Resolve()) image->sprite = std::move(IconSpr);
    ShowAsWord(play::WordLevel());
    updateCollectedText();
}

void SV_ObjectIcon::ShowAsWord(bool word) {
    eng::ui::Text* label = wordText.Resolve();
    // Without a label to write in, the picture stays.
    word = word && label;
    if (eng::ui::Image* image = childImg.Resolve()) image->SetEnabled(!word);
    if (label) label->GetGameObject().SetActive(word);
    // The cell may not have woken yet (its list still hidden), so its rect is asked for here.
    if (const float width = word ? wordWidth : pictureWidth; width > 0.f)
        if (auto* rect = GetGameObject().GetComponent<eng::ui::RectTransform>()) rect->sizeDelta.x = width;
}

void SV_ObjectIcon::MarkWordFound(bool found) {
    if (eng::ui::Text* word = wordText.Resolve()) word->color = found ? foundWordColor : wordColor;
}

// A kind already complete loses its tick here too, and gets it back when updateSibling runs 3
// seconds later.
void SV_ObjectIcon::updateCollectedText() {
    Show(tickmark, false);
    MarkWordFound(false);
    if (eng::ui::Text* collected = CollectedObjectsText.Resolve())
        collected->SetText(std::to_string(CollectedCount()));
    if (eng::ui::Text* total = TotalObjectsText.Resolve()) total->SetText(std::to_string(TotalObjects));
    // One pending move at a time: the last refresh decides when it happens.
    StopCoroutine(sibling_);
    // An inactive cell starts no routine, so its move waits for a refresh made while it is active.
    if (IsActiveAndEnabled()) sibling_ = StartCoroutine(siblingAfter(kSiblingDelay));
}

eng::Routine SV_ObjectIcon::siblingAfter(float seconds) {
    co_await eng::Wait(seconds);
    updateSibling();
}

void SV_ObjectIcon::updateSibling() {
    // Without the first test an unset total would pass as 0 of 0. With a total of 3, a count of 2
    // stops here and 3 or more goes on.
    if (TotalObjects == 0 || CollectedCount() < TotalObjects) return;
    eng::GameObject& self = GetGameObject();
    self.SetAsLastSibling();
    Show(tickmark, true);
    MarkWordFound(true);
    self.SetActive(true);
    Show(allParent, true);
}

// Uses the rect stored by Awake, so a cell that has not woken yet does not scroll.
void SV_ObjectIcon::objTapped() {
    contentViewHandlerForBottomBar* scroller = contentViewHandlerForBottomBar::instance;
    eng::ui::RectTransform* rect = objRectTransform.Resolve();
    if (scroller && rect) scroller->snapToPosition(*rect);
}

void SV_ObjectIcon::setBgTextAndPanel() {
    Show(textBG, true);
    if (eng::ui::Text* label = nameText.Resolve()) label->GetGameObject().SetActive(true);
}

void SV_ObjectIcon::setBackFalse() {
    Show(textBG, false);
    if (eng::ui::Text* label = nameText.Resolve()) label->GetGameObject().SetActive(false);
}

void SV_ObjectIcon::OnPointerDown(glm::vec2) {
    // A hide still pending from the previous release would otherwise take the name away while the
    // finger is down.
    StopCoroutine(name_);
    setBgTextAndPanel();
}

void SV_ObjectIcon::OnPointerUp(glm::vec2) {
    StopCoroutine(name_);
    // The 1.5 seconds run from the release, so a long press keeps the name up throughout.
    if (IsActiveAndEnabled()) name_ = StartCoroutine(nameAfter(kNameSeconds));
}

void SV_ObjectIcon::OnPointerClick(glm::vec2) {
    objTapped();
}

eng::Routine SV_ObjectIcon::nameAfter(float seconds) {
    co_await eng::Wait(seconds);
    setBackFalse();
}

}  // namespace trove
