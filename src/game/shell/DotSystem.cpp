#include "game/shell/DotSystem.h"

#include "engine/Engine.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/GameManager.h"

namespace trove {

namespace {

void Show(const eng::Handle<eng::GameObject>& dot, bool on) {
    if (eng::GameObject* o = dot.Resolve()) o->SetActive(on);
}

bool FirstLevelDone(const eng::SettingsStore& store) {
    return store.GetInt(DotSystemKeys::Level0Completed, 0) == 1;
}

// A mode dot: after the first regular level, until its list has been shown once.
bool ModeDot(const eng::SettingsStore& store, const std::string& flag) {
    return FirstLevelDone(store) && store.GetInt(flag, 0) == 0;
}

}  // namespace

void DotSystem::Start() {
    RefreshAll();
}

void DotSystem::RefreshAll() {
    DotSystemfor_DailyTask();
    DotSystemfor_ShopManager();
    DotSystemfor_ChalangeMode();
    DotSystemfor_Hard_ChalangeMode();
    DotSystemfor_WordLevel();
}

void DotSystem::DotSystemfor_DailyTask() {
    const eng::SettingsStore& store = GetEngine().Settings();
    Show(Dotfor_DailyTask,
         store.GetInt(DotSystemKeys::TotalClaimed, 0) < store.GetInt(DotSystemKeys::TotalCompleted, 0));
}

void DotSystem::DotSystemfor_ShopManager() {
    Show(Dotfor_ShopManager, GetEngine().Settings().GetInt(DotSystemKeys::FreeGiftClaimed, 0) == 0);
}

void DotSystem::DotSystemfor_ChalangeMode() {
    Show(Dotfor_ChalangeModes, ModeDot(GetEngine().Settings(), DotSystemKeys::istTimeOpened));
}

void DotSystem::DotSystemfor_Hard_ChalangeMode() {
    Show(Dotfor_Hard_ChalangeModes, ModeDot(GetEngine().Settings(), DotSystemKeys::HardOpened));
}

void DotSystem::DotSystemfor_WordLevel() {
    Show(Dotfor_WordLevels, ModeDot(GetEngine().Settings(), DotSystemKeys::FirstTimeForWordLevel));
}

void MarkFirstTimeOpened(eng::Engine& engine, FirstTimeList list) {
    eng::SettingsStore& store = engine.Settings();
    const std::string* flag = nullptr;
    void (DotSystem::*refresh)() = nullptr;
    switch (list) {
        case FirstTimeList::SpecialChallenge:
            flag = &DotSystemKeys::istTimeOpened;
            refresh = &DotSystem::DotSystemfor_ChalangeMode;
            break;
        case FirstTimeList::HardChallenge:
            flag = &DotSystemKeys::HardOpened;
            refresh = &DotSystem::DotSystemfor_Hard_ChalangeMode;
            break;
        case FirstTimeList::WordLevels:
            flag = &DotSystemKeys::FirstTimeForWordLevel;
            refresh = &DotSystem::DotSystemfor_WordLevel;
            break;
    }
    if (!flag || !FirstLevelDone(store) || store.GetInt(*flag, 0) != 0) return;
    store.SetInt(*flag, 1);
    GameManager* game = GameManager::instance;
    if (DotSystem* dots = game ? game->_dotSystem.Resolve() : nullptr) (dots->*refresh)();
}

}  // namespace trove
