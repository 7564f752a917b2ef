/*
 * Runs the regular level map: sorts cards and level data into the stored play order, tracks the
 * frontier and fills the cards. Awake does the sorting and seeds the saved defaults, OnEnable
 * reads the frontier, and Start assigns ids and fills the cards, which needs both earlier steps
 * done. Position i in levelCards is paired with position i in _levelsData and with progress key
 * number i. tempOrignalLevelOrder keeps the authored order, which editor indices refer to.
 */
#include "game/modes/LevelSelectionScript.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/flow/LevelSelectionIndex.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/modes/LevelCardInfo.h"
#include "game/modes/LevelMapCards.h"
#include "game/play/ContentViewHandlers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace trove {

namespace {
// Progress keys carry the play-order position.
LevelMapKeys Keys() {
    return {PlayerPrefKeys::levelUnlocked, PlayerPrefKeys::levelProgress, PlayerPrefKeys::levelProgressTotal,
            0};
}
}  // namespace

// "1.25" gives 1.25 and "7" gives 7, while "1.2.3", "v2", "." and an empty text give nothing.
std::optional<double> ParseDecimalVersion(std::string_view version) {
    // Digits with at most one point; no sign, exponent or spaces.
    bool point = false, digit = false;
    for (char c : version) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digit) return std::nullopt;
    double value = 0.0;
    // from_chars ignores the locale, so the point is read the same way on every device. The checks
    // after it demand that the whole text was used and that the number fits a double.
    const auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), value);
    if (ec != std::errc{} || end != version.data() + version.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double MapVersionNumber(eng::Engine& engine, const char* who) {
    const std::string text = engine.GetPlatform().ApplicationVersion();
    if (const std::optional<double> number = ParseDecimalVersion(text)) return *number;
    eng::LogWarn("{}: application version '{}' is not a decimal number; read as 0", who, text);
    return 0.0;
}

void LevelSelectionScript::Awake() {
    // The first map to wake keeps the instance and answers the index lookups; a later one still
    // sorts its own cards.
    if (!instance) {
        instance = this;
        LevelSelectionIndex::mapIndex = [this](int val) { return LevelIndex(val); };
    }
    // Sorting comes first because setPrefs seeds one pair of keys per entry of levelCards, and the
    // sorting settles how many there are.
    SetLevelOrderArray();
    setPrefs();
}

void LevelSelectionScript::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        // The stored function captures a raw `this`, so it must not outlive the map.
        LevelSelectionIndex::mapIndex = nullptr;
    }
}

void LevelSelectionScript::OnEnable() {
    // Runs each time the map is enabled, so progress saved since it was last on counts. If the
    // frontier level is finished, the frontier moves on here.
    CheckFrontier();
}

void LevelSelectionScript::OnDisable() {
    // A completed card raises the number in memory without saving it. This write keeps the step,
    // and the next OnEnable reads it back.
    GetEngine().Settings().SetInt(Keys().unlocked, currentUnlockedNumber);
}

void LevelSelectionScript::Start() {
    // The scroll target is the frontier card. Once the frontier is past the end there is no such
    // card, and the last card that has level data is used.
    if (LevelCardInfo* frontier = CardAt(static_cast<size_t>(std::max(0, currentUnlockedNumber))))
        lastActiveLevel = frontier->GetGameObject().GetComponent<eng::ui::RectTransform>();
    else if (LevelCardInfo* last = CardCount() ? CardAt(CardCount() - 1) : nullptr)
        lastActiveLevel = last->GetGameObject().GetComponent<eng::ui::RectTransform>();
    if (contentViewHandlerScript* scroll = contentScript.Resolve())
        if (eng::ui::RectTransform* target = lastActiveLevel.Resolve())
            scroll->GetSnapToPositionToBringChildIntoView(*target);
    // The fill compares each levelID with the frontier, so the ids must be set first, and after
    // sorting, since they are play-order positions.
    assignIdsToCards();
    const double version = MapVersionNumber(GetEngine(), TypeName());
    const bool testing = FirebaseManager::IsTesting();
    eng::LogInfo("{}: version {}, IsTesting {}, TestingAppVersion {}", TypeName(), version, testing,
                 FirebaseManager::getTestingAppVersionValue());
    eng::LogInfo("{}: latest unlocked level {}", TypeName(), LatestUnlockedLevel());
    if (testing)
        levelCardsFill_testing();
    else
        levelCardsFill();
    const GameManager* manager = GameManager::instance;
    // The request is a static, so it survives the reload. While the GameManager that made it is
    // still the current one, the serials match and the request waits; the map that starts under a
    // new manager serves it.
    if (GameManager::playFrontierAfterReload &&
        (!manager || manager->Serial() != GameManager::frontierRequestedBy)) {
        // Cleared before the level starts, so one request starts one level at most.
        GameManager::playFrontierAfterReload = false;
        // Past the last card there is nothing to lead on to: the home screen stays.
        LevelCardInfo* frontier =
            currentUnlockedNumber >= 0 ? CardAt(static_cast<size_t>(currentUnlockedNumber)) : nullptr;
        if (frontier)
            frontier->LevelButtonPressed_SimpleLevel();
        else
            eng::LogInfo("{}: every level is completed; Next stays on the home screen", TypeName());
    }
}

void LevelSelectionScript::SetLevelOrderArray() {
    // The copy is taken before any sorting. Its positions become the editor indices that the cards
    // pass to SetlevelByCountSimple.
    tempOrignalLevelOrder = levelCards;
    for (size_t i = 0; i < tempOrignalLevelOrder.size(); ++i)
        if (LevelCardInfo* card = tempOrignalLevelOrder[i].levelBtn.Resolve())
            card->editorIndex = static_cast<int>(i);
    LevelOrderStrings = SplitLevelOrder(SimpleLevels_LevelManager::FrozenLevelOrder(GetEngine().Settings()));

    templevelsData.clear();
    // Picks the data by name in play order: with the order b, a and the levels a, b, c, the result
    // is b, a, and c is dropped.
    for (const std::string& name : LevelOrderStrings)
        for (const levelData& level : _levelsData)
            if (level.levelName == name) templevelsData.push_back(level);
    _levelsData = templevelsData;

    tempOrder.clear();
    for (size_t i = 0; i < LevelOrderStrings.size(); ++i)
        for (const LevelOrderData& entry : tempOrignalLevelOrder) {
            if (entry.levelName != LevelOrderStrings[i]) continue;
            tempOrder.push_back(entry);
            if (LevelCardInfo* card = entry.levelBtn.Resolve()) {
                // Sorting levelCards does not touch the object hierarchy, so the card's object is
                // moved among its siblings as well.
                card->GetGameObject().SetSiblingIndex(static_cast<int>(i));
                card->levelIndex = static_cast<int>(i);
            }
        }
    levelCards = tempOrder;
    for (const std::string& name : LevelOrderStrings)
        if (std::none_of(tempOrignalLevelOrder.begin(), tempOrignalLevelOrder.end(),
                         [&](const LevelOrderData& e) { return e.levelName == name; }))
            eng::LogWarn("{}: the play order names '{}', which has no card; skipped", TypeName(), name);
    for (const LevelOrderData& entry : tempOrignalLevelOrder)
        if (std::find(LevelOrderStrings.begin(), LevelOrderStrings.end(), entry.levelName) ==
            LevelOrderStrings.end())
            eng::LogWarn("{}: card '{}' is not in the play order; left off the map", TypeName(),
                         entry.levelName);
    if (levelCards.size() != _levelsData.size())
        eng::LogWarn("{}: {} cards but {} levels in play order; only the first {} are filled", TypeName(),
                     levelCards.size(), _levelsData.size(), CardCount());
}

void LevelSelectionScript::setPrefs() {
    LevelMapDefaultPrefs(GetEngine().Settings(), Keys(), levelCards.size());
}

void LevelSelectionScript::CheckFrontier() {
    // Passing levelProgressSlider ties a completion to the regular map, since that method moves
    // LevelSelectionScript::instance on.
    LevelMapCheckFrontier(GetEngine().Settings(), Keys(), levelCards, currentUnlockedNumber,
                          &LevelCardInfo::levelProgressSlider);
}

int LevelSelectionScript::LatestUnlockedLevel() const {
    int latest = 1;
    for (const levelData& level : _levelsData) {
        // Stops at the first locked level, even if later ones are open: open, open, locked, open
        // gives 2. The result is 1 when the first is locked or there are no levels. The ids must
        // have been assigned before.
        if (level.isLocked) break;
        latest = level.levelID + 1;
    }
    return latest;
}

// Goes by name from the authored order to the play order. With a, b, c authored and c, a, b
// played, index 0 is level a and gives 1.
int LevelSelectionScript::LevelIndex(int val) const {
    if (val < 0 || static_cast<size_t>(val) >= tempOrignalLevelOrder.size()) return -1;
    const std::string& name = tempOrignalLevelOrder[static_cast<size_t>(val)].levelName;
    for (size_t i = 0; i < levelCards.size(); ++i)
        if (levelCards[i].levelName == name) return static_cast<int>(i);
    return -1;
}

LevelCardInfo* LevelSelectionScript::CardAt(size_t i) const {
    return LevelMapCardAt(levelCards, i);
}

size_t LevelSelectionScript::CardCount() const {
    // Cards and data are paired by position, so whatever the longer list has beyond the shorter
    // one has no partner.
    return std::min(levelCards.size(), _levelsData.size());
}

void LevelSelectionScript::updateLevel() {
    LevelMapUpdateLevel(levelCards, currentUnlockedNumber);
}

void LevelSelectionScript::assignIdsToCards() {
    LevelMapAssignIds(_levelsData);
}

void LevelSelectionScript::levelCardsFill() {
    LevelMapFillCards(levelCards, _levelsData, currentUnlockedNumber, LevelMapFill::Normal);
}

// Clears every lock, yet cards before the frontier still come out completed, because AssignCard
// lets completion win.
void LevelSelectionScript::levelCardsFill_testing() {
    LevelMapFillCards(levelCards, _levelsData, currentUnlockedNumber, LevelMapFill::Testing);
}

}  // namespace trove
