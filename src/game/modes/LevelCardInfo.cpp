/*
 * Switches one level-map card between its looks and hands its tap to a level manager. Both
 * assignValues overloads fill the card through AssignCard, which picks the look from the lock flag
 * and levelCompleted. The progress sliders send the saved counts through SetBar and
 * CompleteWhenFull, and a completion then moves the map's frontier on through that map's static
 * instance. Widgets and panels are reached through handles, and one that does not resolve is
 * skipped.
 */
#include "game/modes/LevelCardInfo.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/modes/LevelManagerWordMode.h"
#include "game/modes/LevelSelectionScript.h"
#include "game/modes/WordLevelData.h"
#include "game/modes/WordLevelSelectionScript.h"
#include "game/play/LevelManagerTrove.h"

#include <algorithm>

namespace trove {

namespace {
void Show(const eng::Handle<eng::GameObject>& object, bool on) {
    if (eng::GameObject* o = object.Resolve()) o->SetActive(on);
}

// The two kinds of card data differ only in their title and number badge.
template <class Data>
void AssignCard(LevelCardInfo& card, const Data& level, const char* numberLabel, const std::string& title) {
    // Ids count from 0 and the badge from 1: id 4 on the regular map reads "Level 5".
    card.levelId = level.levelID;
    if (eng::ui::Text* number = card.numberText.Resolve())
        number->SetText(numberLabel + std::to_string(card.levelId + 1));
    card.setLevelBG(level.leveBg);
    card.setLevelName(title);
    card.Name = level.levelName;
    card.setLevelProgressText(level.levelProgressText);
    if (level.isLocked)
        card.levelLocked();
    else
        card.levelUnlocked();
    // Completion wins over isLocked. levelUnlocked has to run first, because levelComplete touches
    // neither the locked panel nor the button; the second call then hides the play parts that the
    // first one showed.
    if (card.levelCompleted) {
        card.levelUnlocked();
        card.levelComplete();
    }
}

// The map that owns the completed frontier card moves on to the next one.
template <class Map>
void MoveFrontierOn(Map* map) {
    // Without a map the card still shows completed; just the frontier stays where it was.
    if (!map) return;
    // The number goes up before updateLevel, which unlocks the card standing at the new number.
    // With the frontier at 3, card 3 has just completed and card 4 becomes playable.
    map->currentUnlockedNumber += 1;
    map->updateLevel();
}
}  // namespace

eng::ui::Button* LevelCardInfo::CardButton() const {
    return GetGameObject().GetComponent<eng::ui::Button>();
}

bool LevelCardInfo::IsLockedLook() const {
    // The panel itself holds the state, so a card without a locked panel never counts as locked.
    const eng::GameObject* locked = lockedPanel.Resolve();
    return locked && locked->ActiveSelf();
}

void LevelCardInfo::setLevelBG(eng::Sprite sprite) {
    // An authored picture stays when the data brings none.
    if (!sprite) return;
    if (eng::ui::Image* image = levelImageBG.Resolve()) image->sprite = std::move(sprite);
}

void LevelCardInfo::setLevelName(const std::string& text) {
    if (eng::ui::Text* label = levelName.Resolve()) label->SetText(text);
}

void LevelCardInfo::setLevelProgressText(const std::string& text) {
    if (eng::ui::Text* label = progressText.Resolve()) label->SetText(text);
}

void LevelCardInfo::assignValues(const levelData& level) {
    AssignCard(*this, level, "Level ", level.levelNameToShow);
}

void LevelCardInfo::assignValues(const WordLevelData& level) {
    AssignCard(*this, level, "Word ", level.levelName);
}

void LevelCardInfo::levelLocked() {
    Show(selectedPanel, false);
    Show(playButton, false);
    if (eng::ui::Text* label = progressText.Resolve()) label->GetGameObject().SetActive(false);
    Show(lockedPanel, true);
    if (eng::ui::Slider* slider = _slider.Resolve()) slider->GetGameObject().SetActive(false);
    if (eng::ui::Button* button = CardButton()) button->interactable = false;
}

void LevelCardInfo::levelUnlocked() {
    Show(selectedPanel, true);
    Show(playButton, true);
    if (eng::ui::Text* label = progressText.Resolve()) label->GetGameObject().SetActive(true);
    Show(lockedPanel, false);
    if (eng::ui::Slider* slider = _slider.Resolve()) slider->GetGameObject().SetActive(true);
    if (eng::ui::Button* button = CardButton()) button->interactable = true;
}

void LevelCardInfo::levelComplete() {
    Show(selectedPanel, false);
    Show(playButton, false);
    setLevelProgressText("");
    if (eng::ui::Slider* slider = _slider.Resolve()) slider->GetGameObject().SetActive(false);
    Show(completeBadge, true);
    // LevelMapUpdateLevel passes over cards with this flag when it locks the map, which keeps the
    // completed look in place as the frontier moves on.
    levelCompleted = true;
}

bool LevelCardInfo::SetBar(int val, int total) {
    float fraction = 0.f;
    if (total > 0) {
        // 7 of 10 gives 0.7. A count above the total, such as 12 of 10, is brought back to 1 by
        // the clamp below.
        fraction = static_cast<float>(val) / static_cast<float>(total);
    } else {
        // Every level holds at least one object: a total below 1 is damage, and a damaged key must
        // not skip the level.
        eng::LogWarn("LevelCardInfo: '{}' has a saved total of {}; its bar stays empty", Name, total);
    }
    fraction = std::clamp(fraction, 0.f, 1.f);
    if (eng::ui::Slider* slider = _slider.Resolve()) {
        slider->SetValueWithoutNotify(fraction);
        // The slider's own value decides, so the bar on show and the completion agree. Comparing
        // with exactly 1 works because equal counts divide to exactly 1. Without a slider the
        // fraction decides instead.
        return slider->NormalizedValue() == 1.f;
    }
    return fraction == 1.f;
}

bool LevelCardInfo::CompleteWhenFull(int val, int total, bool endSaved) {
    // The bar is set before endSaved is looked at, so a level with everything found but no saved
    // end shows a full bar and stays playable.
    if (!SetBar(val, total)) return false;
    if (!endSaved) {
        eng::LogWarn(
            "LevelCardInfo: '{}' has all {} objects found but its end was never saved; it stays "
            "open to be finished",
            Name, val);
        return false;
    }
    levelComplete();
    return true;
}

void LevelCardInfo::levelProgressSlider(int val, int total, bool endSaved) {
    // Nothing here remembers an earlier completion: each call with a full bar and a saved end
    // moves the frontier one step. Call it for the frontier card alone, as LevelMapCheckFrontier
    // does.
    if (CompleteWhenFull(val, total, endSaved)) MoveFrontierOn(LevelSelectionScript::instance);
}

void LevelCardInfo::WordLevelProgressSlider(int val, int total, bool endSaved) {
    if (CompleteWhenFull(val, total, endSaved)) MoveFrontierOn(WordLevelSelectionScript::instance);
}

void LevelCardInfo::LevelButtonPressed_SimpleLevel() {
    SimpleLevels_LevelManager* regular = SimpleLevels_LevelManager::Instance;
    TROVE_CHECK(regular);
    if (editorIndex < 0) {
        eng::LogWarn("LevelCardInfo: card '{}' is not one of the map's cards; nothing starts", Name);
        return;
    }
    regular->SetlevelByCountSimple(editorIndex);
}

void LevelCardInfo::SetWordsLevelCheck() {
    if (LevelManagerTrove* run = LevelManagerTrove::instance) run->isWordLevel = true;
}

void LevelCardInfo::LevelButtonPressed_WordLevel() {
    LevelManagerWordMode* words = LevelManagerWordMode::Instance;
    TROVE_CHECK(words);
    // The card's id counts from 0, while the word manager's lists are indexed by word level
    // number, hence the conversion.
    words->SetlevelByCountSimple(WordLevelNumber(levelId));
}

void LevelCardInfo::buttonPressed() {
    if (IsLockedLook()) return;
    eng::LogInfo("LevelCardInfo: card {} pressed", levelId);
}

}  // namespace trove
