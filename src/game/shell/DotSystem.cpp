/*
 * Works out the home screen's dots from saved settings. The dots have no state of their own: each
 * refresh reads the store again and switches its object on or off, so it can be called at any time
 * and in any order. MarkFirstTimeOpened is the writing side, saving that a list has been shown and
 * then refreshing the dot that depends on it.
 */
#include "game/shell/DotSystem.h"

#include "engine/Engine.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/SavedNumbers.h"

namespace trove {

namespace {

// An empty handle is skipped, so a scene may leave a dot out.
void Show(const eng::Handle<eng::GameObject>& dot, bool on) {
    if (eng::GameObject* o = dot.Resolve()) o->SetActive(on);
}

bool FirstLevelDone(eng::SettingsStore& store) {
    return ReadSavedFlag(store, DotSystemKeys::Level0Completed);
}

// A mode dot: after the first regular level, until its list has been shown once.
bool ModeDot(eng::SettingsStore& store, const std::string& flag) {
    return FirstLevelDone(store) && !ReadSavedFlag(store, flag);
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
    eng::SettingsStore& store = GetEngine().Settings();
    // Compares two running counts: 3 completed and 2 claimed show the dot, 3 and 3 hide it.
    Show(Dotfor_DailyTask, ReadSaved(store, DotSystemKeys::TotalClaimed, savedrange::Count) <
                               ReadSaved(store, DotSystemKeys::TotalCompleted, savedrange::Count));
}

void DotSystem::DotSystemfor_ShopManager() {
    Show(Dotfor_ShopManager, !ReadSavedFlag(GetEngine().Settings(), DotSystemKeys::FreeGiftClaimed));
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
    // The switch picks the flag and its refresh method together, so the key written below is the
    // one that method reads.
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
    // Leaving before the first level is done keeps the flag clear, so the dot can still appear
    // later. A flag already set is not written again, and a list value outside the switch leaves
    // the pointer null and ends here.
    if (!flag || !FirstLevelDone(store) || ReadSavedFlag(store, *flag)) return;
    // Written before the refresh, which reads the store and would otherwise leave the dot on.
    store.SetInt(*flag, 1);
    GameManager* game = GameManager::instance;
    // With no game manager or dot system the flag is still saved, and the next DotSystem to start
    // picks it up through RefreshAll.
    if (DotSystem* dots = game ? game->_dotSystem.Resolve() : nullptr) (dots->*refresh)();
}

}  // namespace trove
