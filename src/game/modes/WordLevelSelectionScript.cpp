#include "game/modes/WordLevelSelectionScript.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/modes/LevelCardInfo.h"
#include "game/modes/LevelSelectionScript.h"
#include "game/modes/MapDots.h"
#include "game/play/ContentViewHandlers.h"

#include <algorithm>

namespace trove {

namespace {
std::string ProgressKey(size_t position) {
    return PlayerPrefKeys::WordLevelProgress + std::to_string(WordLevelNumber(static_cast<int>(position)));
}
std::string TotalKey(size_t position) {
    return PlayerPrefKeys::WordLevelProgressTotal +
           std::to_string(WordLevelNumber(static_cast<int>(position)));
}
}  // namespace

bool WordLevelSelectionScript::IsTestingBuild(bool isTesting, double version, double testingVersion) {
    return isTesting && version == testingVersion;
}

void WordLevelSelectionScript::Awake() {
    if (!instance) instance = this;
    setPrefs();
}

void WordLevelSelectionScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void WordLevelSelectionScript::OnEnable() {
    CheckFrontier();
}

void WordLevelSelectionScript::OnDisable() {
    GetEngine().Settings().SetInt(PlayerPrefKeys::WordLevelUnlocked, currentUnlockedNumber);
}

void WordLevelSelectionScript::Start() {
    if (LevelCardInfo* frontier = CardAt(static_cast<size_t>(std::max(0, currentUnlockedNumber))))
        lastActiveLevel = frontier->GetGameObject().GetComponent<eng::ui::RectTransform>();
    if (contentViewHandlerScript* scroll = contentScript.Resolve())
        if (eng::ui::RectTransform* target = lastActiveLevel.Resolve())
            scroll->GetSnapToPositionToBringChildIntoView(*target);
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
    eng::SettingsStore& store = GetEngine().Settings();
    if (!store.HasKey(PlayerPrefKeys::WordLevelUnlocked)) store.SetInt(PlayerPrefKeys::WordLevelUnlocked, 0);
    for (size_t i = 0; i < levelCards.size(); ++i) {
        if (!store.HasKey(ProgressKey(i))) store.SetInt(ProgressKey(i), 0);
        if (!store.HasKey(TotalKey(i))) store.SetInt(TotalKey(i), 1);
    }
}

void WordLevelSelectionScript::CheckFrontier() {
    eng::SettingsStore& store = GetEngine().Settings();
    currentUnlockedNumber = store.GetInt(PlayerPrefKeys::WordLevelUnlocked, 0);
    if (currentUnlockedNumber >= 0 && static_cast<size_t>(currentUnlockedNumber) < levelCards.size()) {
        const size_t n = static_cast<size_t>(currentUnlockedNumber);
        if (LevelCardInfo* card = CardAt(n))
            card->WordLevelProgressSlider(store.GetInt(ProgressKey(n), 0), store.GetInt(TotalKey(n), 1));
    } else if (currentUnlockedNumber < 0) {
        eng::LogWarn("{}: saved frontier {} is below the first card; nothing is unlocked", TypeName(),
                     currentUnlockedNumber);
    }
    RefreshMapDots();
}

LevelCardInfo* WordLevelSelectionScript::CardAt(size_t i) const {
    return i < levelCards.size() ? levelCards[i].levelBtn.Resolve() : nullptr;
}

void WordLevelSelectionScript::updateLevel() {
    for (size_t i = 0; i < levelCards.size(); ++i)
        if (LevelCardInfo* card = CardAt(i); card && !card->isCompleted()) card->levelLocked();
    if (currentUnlockedNumber >= 0)
        if (LevelCardInfo* card = CardAt(static_cast<size_t>(currentUnlockedNumber))) card->levelUnlocked();
}

void WordLevelSelectionScript::assignIdsToCards() {
    for (size_t i = 0; i < _levelsData.size(); ++i) _levelsData[i].levelID = static_cast<int>(i);
}

void WordLevelSelectionScript::Fill(bool testing) {
    const size_t count = std::min(levelCards.size(), _levelsData.size());
    for (size_t i = 0; i < count; ++i) {
        WordLevelData& level = _levelsData[i];
        LevelCardInfo* card = CardAt(i);
        if (!card) continue;
        if (testing) level.isLocked = false;
        if (level.levelID < currentUnlockedNumber)
            card->setLevelCompleted(true);
        else if (level.levelID == currentUnlockedNumber)
            level.isLocked = false;
        card->assignValues(level);
    }
}

void WordLevelSelectionScript::levelCardsFill() {
    Fill(false);
}

void WordLevelSelectionScript::levelCardsFill_testing() {
    Fill(true);
}

}  // namespace trove
