#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/gfx/Texture.h"
#include "game/core/LevelRecords.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
namespace ui {
class RectTransform;
}
}  // namespace eng

namespace trove {

class contentViewHandlerScript;

// One regular level card as authored.
struct levelData {
    std::string levelName;  // matched exactly against the play order
    std::string levelNameToShow;
    std::string levelProgressText;
    eng::Sprite leveBg;
    bool isLocked = true;
    int levelID = 0;  // position in the play order, given at start
};

// The application version read as a decimal number ("1.23"); nothing when the whole text is not
// one ("1.0.0", "", "beta").
[[nodiscard]] std::optional<double> ParseDecimalVersion(std::string_view version);
// The version the maps compare: a text that is not a decimal number is logged and read as 0, which
// no testing version matches, so such a build always fills its maps as a normal one.
[[nodiscard]] double MapVersionNumber(eng::Engine& engine, const char* who);

// The regular level map: the cards in play order, their three looks, and the unlock frontier,
// which moves on by at most one card each time the map becomes active and is saved each time it
// becomes inactive. Lives on the level-selection panel; the cards are children of one list.
class LevelSelectionScript final : public eng::Component {
    TROVE_COMPONENT(LevelSelectionScript)

  public:
    // The first map that wakes; a second one does not replace it.
    static inline LevelSelectionScript* instance = nullptr;

    int currentUnlockedNumber = 0;  // play-order position of the first level not completed
    eng::Handle<contentViewHandlerScript> contentScript;
    // The card scrolled into view on the first frame (the frontier card when it has one).
    eng::Handle<eng::ui::RectTransform> lastActiveLevel;
    std::vector<levelData> _levelsData;      // authored, then in play order
    std::vector<LevelOrderData> levelCards;  // authored, then in play order
    std::vector<std::string> LevelOrderStrings;
    std::vector<LevelOrderData> tempOrignalLevelOrder;  // the cards as authored
    std::vector<LevelOrderData> tempOrder;
    std::vector<levelData> templevelsData;

    [[nodiscard]] const std::vector<levelData>& levelsData() const { return _levelsData; }
    // levelID + 1 of the last unlocked level counted from the start of the map; 1 when the first
    // is locked or the list is empty.
    [[nodiscard]] int LatestUnlockedLevel() const;

    // The play-order position of the card at authored position `val`; -1 when that card's level is
    // not in the play order (or there is no such card).
    [[nodiscard]] int LevelIndex(int val) const;
    // Locks every card not completed, then unlocks the frontier card if there is one.
    void updateLevel();
    void SetLevelOrderArray();
    void setPrefs();
    void assignIdsToCards();
    void levelCardsFill();
    // Every card playable; those before the frontier still completed.
    void levelCardsFill_testing();

    // The frontier check of every activation (also run by OnEnable).
    void CheckFrontier();
    // The cards in play order that still resolve.
    [[nodiscard]] LevelCardInfo* CardAt(size_t i) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    [[nodiscard]] size_t CardCount() const;
};

}  // namespace trove
