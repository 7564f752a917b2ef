/*
 * Runs the regular mode: it puts the game and its panels into the regular state, raises the
 * loading cover and leaves the load to the base class. It also answers the first-level event by
 * starting the level named first in the play order. That order is copied into the settings once
 * and read from there afterwards, so positions in it stay stable.
 */
#include "game/flow/SimpleLevels_LevelManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManager.h"
#include "game/play/UIManagerTrove.h"

namespace trove {

namespace {
void Hide(const eng::Handle<eng::GameObject>& object) {
    if (eng::GameObject* o = object.Resolve()) o->SetActive(false);
}

void HideHome() {
    if (UIManagerTrove* ui = UIManagerTrove::instance) {
        Hide(ui->HomeUIPanels);
        Hide(ui->lowerBar_Buttons);
    }
}
}  // namespace

std::vector<std::string> SplitLevelOrder(std::string_view order) {
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t comma = order.find(',', start);
        // Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty order gives one empty
        // name. The result thus has at least one element, which SetTutorialLevel relies on when it
        // calls front().
        names.emplace_back(
            order.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return names;
}

std::string SimpleLevels_LevelManager::FrozenLevelOrder(eng::SettingsStore& store) {
    // A later change of the remote order does not reach a player whose order is already saved.
    if (!store.HasKey(PlayerPrefKeys::LevelOrderPrefs))
        store.SetString(PlayerPrefKeys::LevelOrderPrefs, FirebaseManager::GetLevelOrderString());
    return store.GetString(PlayerPrefKeys::LevelOrderPrefs, "");
}

void SimpleLevels_LevelManager::Awake() {
    Instance = this;
    firstLevelId_ = GameManager::firstLevelFuncEvent.Add([this](GameManager& game, bool& started) {
        // The shared flag lets one listener start the level, and only the manager in slot 0 may
        // claim it.
        if (started || game.levelManagers[0].Resolve() != this) return;
        started = true;
        SetTutorialLevel();
    });
    if (!UI) UI = UIManagerTrove::instance;
    if (withCloudsLevelsPath.empty()) LoadLevelPaths(kLevelListsFile, kRegularLevelsSection);
}

void SimpleLevels_LevelManager::OnDestroy() {
    GameManager::firstLevelFuncEvent.Remove(firstLevelId_);
    // Another instance may have taken over by now, and its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void SimpleLevels_LevelManager::LevelSettings() {
    if (GameManager* game = GameManager::instance) game->gamemode = GameMode::Regular;
    if (UIManagerTrove* ui = UIManagerTrove::instance) {
        Hide(ui->Ch_SpecialPanel);
        Hide(ui->Ch_HardPanel);
        // A challenge played before left its in-level timer group on.
        Hide(ui->Ch_HardParent);
        Hide(ui->Ch_SpParent);
    }
    HideHome();
}

void SimpleLevels_LevelManager::SetlevelByCountSimple(int LvlNum) {
    // A word level played earlier in this scene left the word flag on; this one is a regular level.
    if (LevelManagerTrove* run = LevelManagerTrove::instance) run->isWordLevel = false;
    LevelSettings();
    if (GameManager* game = GameManager::instance) {
        game->SetGamePlayState();
        game->CurrentLevelManager = this;
    }
    if (UIManagerTrove* ui = UIManagerTrove::instance) Hide(ui->Appericiatepanel);
    HideHome();
    if (UIManager* dialogs = UIManager::instance) dialogs->SetGameStartUI();
    // Raised before the load, because a bad index fails inside the next call and puts its message
    // on the cover.
    ShowLoadingCover();
    SetlevelByCount_LevelManager_Simple(LvlNum);
    if (LevelManagerTrove* run = LevelManagerTrove::instance) run->currentLevelNum = LvlNum;
}

void SimpleLevels_LevelManager::SetTutorialLevel() {
    LevelOrderStrings = SplitLevelOrder(FrozenLevelOrder(GetEngine().Settings()));
    // Stays 0, the first catalogue entry, when no level has the name.
    int LvlNum = 0;
    for (size_t i = 0; i < withCloudsLevels.size(); ++i)
        if (withCloudsLevels[i].levelName == LevelOrderStrings.front()) LvlNum = static_cast<int>(i);
    ShowLoadingCover();
    SetlevelByCount_LevelManager_Simple(LvlNum);
}

}  // namespace trove
