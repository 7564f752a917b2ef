/*
 * Runs the word level map by handing its own keys, card lists and frontier number to the shared
 * LevelMap functions. Awake sets up the prefs, each activation checks the frontier, and
 * deactivation saves it. Start counts on that check having run: it scrolls to the frontier card,
 * then numbers the level data and fills the cards.
 */
#include "game/modes/WordLevelSelectionScript.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/modes/LevelCardInfo.h"
#include "game/modes/LevelMapCards.h"
#include "game/modes/LevelSelectionScript.h"
#include "game/play/ContentViewHandlers.h"

#include <algorithm>

namespace trove {

namespace {
// Progress keys carry the word level number, not the position.
LevelMapKeys Keys() {
    return {PlayerPrefKeys::WordLevelUnlocked, PlayerPrefKeys::WordLevelProgress,
            PlayerPrefKeys::WordLevelProgressTotal, kFirstWordLevelNumber};
}
}  // namespace

bool WordLevelSelectionScript::IsTestingBuild(bool isTesting, double version, double testingVersion) {
    // Compares as numbers and exactly, so "1.2" and "1.20" match once parsed, while 1.2 and 1.21
    // do not.
    return isTesting && version == testingVersion;
}

void WordLevelSelectionScript::Awake() {
    if (!instance) instance = this;
    setPrefs();
}

void WordLevelSelectionScript::OnDestroy() {
    // A second map never took the singleton, so its end leaves the first one's pointer alone.
    if (instance == this) instance = nullptr;
}

void WordLevelSelectionScript::OnEnable() {
    CheckFrontier();
}

void WordLevelSelectionScript::OnDisable() {
    GetEngine().Settings().SetInt(Keys().unlocked, currentUnlockedNumber);
}

void WordLevelSelectionScript::Start() {
    // A negative number is raised to 0, as the cast would turn it into a huge index. With no card
    // at the frontier, lastActiveLevel keeps the value it had.
    if (LevelCardInfo* frontier = CardAt(static_cast<size_t>(std::max(0, currentUnlockedNumber))))
        lastActiveLevel = frontier->GetGameObject().GetComponent<eng::ui::RectTransform>();
    if (contentViewHandlerScript* scroll = contentScript.Resolve())
        if (eng::ui::RectTransform* target = lastActiveLevel.Resolve())
            scroll->GetSnapToPositionToBringChildIntoView(*target);
    // The ids go into _levelsData, which both fills below read, so this comes first.
    assignIdsToCards();
    const double version = MapVersionNumber(GetEngine(), TypeName());
    const bool testing =
        IsTestingBuild(FirebaseManager::IsTesting(), version, FirebaseManager::getTestingAppVersionValue());
    if (testing)
        levelCardsFill_testing();
    else
        levelCardsFill();
}

void WordLevelSelectionScript::setPrefs() {
    LevelMapDefaultPrefs(GetEngine().Settings(), Keys(), levelCards.size());
}

void WordLevelSelectionScript::CheckFrontier() {
    // The member pointer tells the shared check which slider function to use for word cards.
    LevelMapCheckFrontier(GetEngine().Settings(), Keys(), levelCards, currentUnlockedNumber,
                          &LevelCardInfo::WordLevelProgressSlider);
}

LevelCardInfo* WordLevelSelectionScript::CardAt(size_t i) const {
    return LevelMapCardAt(levelCards, i);
}

void WordLevelSelectionScript::updateLevel() {
    LevelMapUpdateLevel(levelCards, currentUnlockedNumber);
}

void WordLevelSelectionScript::assignIdsToCards() {
    LevelMapAssignIds(_levelsData);
}

void WordLevelSelectionScript::levelCardsFill() {
    LevelMapFillCards(levelCards, _levelsData, currentUnlockedNumber, LevelMapFill::Normal);
}

void WordLevelSelectionScript::levelCardsFill_testing() {
    LevelMapFillCards(levelCards, _levelsData, currentUnlockedNumber, LevelMapFill::Testing);
}

}  // namespace trove
