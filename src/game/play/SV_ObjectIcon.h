#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/PointerHandler.h"
#include "game/core/SavedKeys.h"

#include <string>
#include <string_view>

namespace eng {
class GameObject;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

namespace trove {

// One cell of the in-level icon list: the picture of a kind of hidden object, how many of them were
// found out of how many there are in the open areas, and a tick once all are. The cell's object
// carries the kind's name; all objects named alike share it. Pressing the cell shows the name
// under the picture for a moment and scrolls the cell into view. In a word level the cell names
// its kind in writing instead of showing its picture, and a finished word turns grey with its tick.
class SV_ObjectIcon final : public eng::Component, public eng::ui::PointerHandler {
    TROVE_COMPONENT(SV_ObjectIcon)

  public:
    eng::Handle<eng::ui::Image> childImg;
    eng::Handle<eng::ui::Text> CollectedObjectsText;
    eng::Handle<eng::ui::Text> TotalObjectsText;
    // Objects of this kind in the open areas, found or not.
    int TotalObjects = 0;
    eng::Handle<eng::GameObject> tickmark;
    eng::Handle<eng::ui::Text> nameText;
    eng::Handle<eng::GameObject> textBG;
    eng::Handle<eng::ui::RectTransform> objRectTransform;
    // The counters' group.
    eng::Handle<eng::GameObject> textParent;
    eng::Handle<eng::GameObject> allParent;
    // The kind's name written in the cell in word levels; it sits on the picture, so the bump of
    // a landing find moves it too.
    eng::Handle<eng::ui::Text> wordText;
    eng::Color wordColor = eng::Color::Black();
    eng::Color foundWordColor = eng::Color::Black();
    // Cell widths with a picture and with a word (0: as built); a written name needs more room.
    float pictureWidth = 0.f;
    float wordWidth = 0.f;

    // Seconds after a counter refresh before a finished kind moves to the end of the list, and how
    // long a press keeps the name up after the finger lifts.
    static constexpr float kSiblingDelay = 3.f;
    static constexpr float kNameSeconds = 1.5f;

    // Names the cell, hides the counters in relaxing levels, creates the "Collected" key with 0
    // (except in special challenges), shows `IconSpr` and refreshes the counters.
    void setIconProperties(const std::string& IconName, eng::Sprite IconSpr);
    // Tick off, counters from the saved "Collected" value and TotalObjects; updateSibling in 3 s.
    void updateCollectedText();
    // A finished kind (all TotalObjects found, TotalObjects not 0) goes to the end with its tick.
    void updateSibling();
    // Brings the cell into view with the bottom bar's scroller, when there is one.
    void objTapped();
    void setBgTextAndPanel();
    void setBackFalse();
    // A written name (word levels) or the picture; the picture keeps its sprite either way, since
    // a find flies it into the cell.
    void ShowAsWord(bool word);

    // The saved "Collected" count of this kind in the current level (0 when missing).
    [[nodiscard]] int CollectedCount() const;
    [[nodiscard]] const std::string& IconName() const;

    void OnPointerDown(glm::vec2 screen) override;
    void OnPointerUp(glm::vec2 screen) override;
    void OnPointerClick(glm::vec2 screen) override;

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    void MarkWordFound(bool found);
    eng::Routine siblingAfter(float seconds);
    eng::Routine nameAfter(float seconds);
    eng::RoutineHandle sibling_;
    eng::RoutineHandle name_;
};

}  // namespace trove
