#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/core/LevelRecords.h"
#include "game/modes/WordLevelData.h"

#include <vector>

namespace eng::ui {
class RectTransform;
}

namespace trove {

class contentViewHandlerScript;

// The word-level map: like the regular map, but its cards keep their authored order. The word
// frontier moves on by at most one card each time the map becomes active and is saved each time
// it becomes inactive. The card at position p carries word level number WordLevelNumber(p), and
// its progress keys that number.
class WordLevelSelectionScript final : public eng::Component {
    TROVE_COMPONENT(WordLevelSelectionScript)

  public:
    // The first word map that wakes.
    static inline WordLevelSelectionScript* instance = nullptr;

    int currentUnlockedNumber = 0;  // position of the first word level not completed
    eng::Handle<contentViewHandlerScript> contentScript;
    eng::Handle<eng::ui::RectTransform> lastActiveLevel;
    std::vector<WordLevelData> _levelsData;
    std::vector<LevelOrderData> levelCards;

    void updateLevel();
    void setPrefs();
    void assignIdsToCards();
    void levelCardsFill();
    // Every card playable; those before the frontier still completed.
    void levelCardsFill_testing();
    void CheckFrontier();

    [[nodiscard]] LevelCardInfo* CardAt(size_t i) const;
    // The testing build needs "IsTesting" and the version to equal "TestingAppVersion" exactly.
    [[nodiscard]] static bool IsTestingBuild(bool isTesting, double version, double testingVersion);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace trove
