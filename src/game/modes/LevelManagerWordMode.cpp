/*
 * Starts a word level: sets regular mode, hides the challenge and home screens and passes the
 * level number to the loader inherited from LevelManager. The lists are padded at the front once
 * they are read, so that a word level number indexes them directly. The game, UI and run
 * singletons may each be absent, and their steps are then skipped.
 */
#include "game/modes/LevelManagerWordMode.h"

#include "engine/GameObject.h"
#include "game/core/GameManager.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/modes/WordLevelData.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManager.h"
#include "game/play/UIManagerTrove.h"

namespace trove {

namespace {
void Hide(const eng::Handle<eng::GameObject>& object) {
    if (eng::GameObject* o = object.Resolve()) o->SetActive(false);
}

template <typename T>
void ShiftToWordNumbers(std::vector<T>& list) {
    // If the first number were 3, {a, b} would become three blanks, a, b. An empty list stays
    // empty. A second call would shift the entries again, so this must run once per load.
    if (!list.empty()) list.insert(list.begin(), static_cast<size_t>(kFirstWordLevelNumber), T{});
}
}  // namespace

void LevelManagerWordMode::Awake() {
    Instance = this;
    if (!UI) UI = UIManagerTrove::instance;
    if (withCloudsLevelsPath.empty() && LoadLevelPaths(kLevelListsFile, kWordLevelsSection))
        PlaceAtWordNumbers();
}

void LevelManagerWordMode::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelManagerWordMode::PlaceAtWordNumbers() {
    ShiftToWordNumbers(withCloudsLevels);
    ShiftToWordNumbers(withCloudsLevelsPath);
    ShiftToWordNumbers(withCloudsLevelsPath_oldFirstLevel);
}

void LevelManagerWordMode::LevelSettings() {
    if (UIManagerTrove* ui = UIManagerTrove::instance) {
        Hide(ui->Ch_HardPanel);
        Hide(ui->Ch_SpecialPanel);
        Hide(ui->Ch_HardParent);
        Hide(ui->Ch_SpParent);
        Hide(ui->HomeUIPanels);
        Hide(ui->lowerBar_Buttons);
    }
}

void LevelManagerWordMode::SetlevelByCountSimple(int LvlNum) {
    GameManager* game = GameManager::instance;
    // The mode does not tell a word level from a regular one; the run's isWordLevel flag does. It
    // is not set here, so the card's SetWordsLevelCheck has to come first.
    if (game) game->gamemode = GameMode::Regular;
    LevelSettings();
    if (game) {
        game->SetGamePlayState();
        game->CurrentLevelManager = this;
    }
    if (UIManagerTrove* ui = UIManagerTrove::instance) {
        Hide(ui->Appericiatepanel);
        Hide(ui->HomeUIPanels);
        Hide(ui->lowerBar_Buttons);
    }
    if (UIManager* dialogs = UIManager::instance) dialogs->SetGameStartUI();
    ShowLoadingCover();
    SetlevelByCount_LevelManager_Simple(LvlNum);
    if (LevelManagerTrove* run = LevelManagerTrove::instance) run->currentLevelNum = LvlNum;
}

}  // namespace trove
