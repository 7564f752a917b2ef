#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/gfx/Texture.h"

#include <string>

namespace eng::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace eng::ui

namespace trove {

struct levelData;
struct WordLevelData;

// One card of a level map (regular or word): its picture, title, progress label and bar, and the
// locked, playable and completed looks. The card's own Button takes the tap; a locked card's
// button is not interactable.
class LevelCardInfo final : public eng::Component {
    TROVE_COMPONENT(LevelCardInfo)

  public:
    eng::Handle<eng::ui::Image> levelImageBG;
    std::string Name;  // the level's key name
    eng::Handle<eng::ui::Text> levelName;
    eng::Handle<eng::ui::Text> progressText;
    eng::Handle<eng::GameObject> lockedPanel;
    eng::Handle<eng::GameObject> selectedPanel;
    eng::Handle<eng::GameObject> playButton;
    eng::Handle<eng::GameObject> completeBadge;
    eng::Handle<eng::ui::Slider> _slider;  // 0..1
    bool levelCompleted = false;
    int levelId = 0;
    int levelIndex = 0;  // position in the play order
    // Where the card stood as authored, which is also its level's editor index in the regular
    // manager's lists (the map is built from them); -1 until the map has read its cards.
    int editorIndex = -1;
    // The card's number badge ("Level 2", "Word 1"), filled with the card's values; may be unset.
    eng::Handle<eng::ui::Text> numberText;

    void assignValues(const levelData& level);
    // Word data has no display title: the level name is the title.
    void assignValues(const WordLevelData& level);

    void levelLocked();
    void levelUnlocked();
    void levelComplete();

    // The frontier card's bar at val / total. A full bar completes the card and moves the regular
    // map's frontier on by one, once the level's end is saved too (`endSaved`): a level whose every
    // object was found but whose end never came (the game killed in between) stays the playable
    // frontier, so that opening it reaches its end and its rewards.
    void levelProgressSlider(int val, int total, bool endSaved);
    // The same on the word map.
    void WordLevelProgressSlider(int val, int total, bool endSaved);

    // A regular card's tap: starts its level through the regular manager with the card's editor
    // index, which the manager turns into the play-order position.
    void LevelButtonPressed_SimpleLevel();
    // A word card's tap, first part: the level run's word flag on.
    void SetWordsLevelCheck();
    // A word card's tap, second part: the word manager starts the card's word level.
    void LevelButtonPressed_WordLevel();
    // Logs the card's id when it is not locked.
    void buttonPressed();

    [[nodiscard]] int getId() const { return levelId; }
    [[nodiscard]] bool isCompleted() const { return levelCompleted; }
    void setLevelCompleted(bool completed) { levelCompleted = completed; }
    void setLevelBG(eng::Sprite sprite);
    void setLevelName(const std::string& text);
    void setLevelProgressText(const std::string& text);

    // The card's button (on the card's own object), or null.
    [[nodiscard]] eng::ui::Button* CardButton() const;
    // True while the locked look is on.
    [[nodiscard]] bool IsLockedLook() const;

  private:
    // True when the bar came out full.
    bool SetBar(int val, int total);
    // Sets the bar and, when it came out full and the end is saved, shows the card completed; true
    // then.
    bool CompleteWhenFull(int val, int total, bool endSaved);
};

}  // namespace trove
