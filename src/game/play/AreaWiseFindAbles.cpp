/*
 * Hands one area's objects to the level's AreaHolder and has the icons rebuilt from the holder's
 * whole list, not from this area alone. It can also erase the saved marks of the objects found
 * here.
 */
#include "game/play/AreaWiseFindAbles.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/LevelAsset.h"
#include "game/play/AreaHolder.h"
#include "game/play/Env_ObjectToFind.h"
#include "game/play/LevelQueries.h"
#include "game/play/PlayContext.h"
#include "game/play/UIManagerTrove.h"

namespace trove {

void AreaWiseFindAbles::SetFindables() {
    AreaHolder* holder = areaHolder.Resolve();
    if (!holder) {
        eng::LogWarn("AreaWiseFindAbles: '{}' has no area holder; its objects stay closed",
                     GetGameObject().Name());
        return;
    }
    // Emptying the list first leaves only this area's objects, so the icons cover one area at a
    // time. In other levels the list grows with each area opened.
    if (holder->isRelaxingLevel) holder->HiddenObjectList.clear();
    const bool tappable = TutorialFinished(GetEngine()) || play::CurrentMode() != GameMode::Regular;
    for (const eng::Handle<eng::GameObject>& handle : AreaFindableObjects) {
        eng::GameObject* object = handle.Resolve();
        if (!object) continue;
        holder->HiddenObjectList.push_back(handle);
        if (tappable) object->SetTag(std::string(kHiddenObjectTag));
    }
    if (UIManagerTrove* ui = UIManagerTrove::instance)
        ui->PopulateHiddenObjectIcons(holder->HiddenObjectList);
}

void AreaWiseFindAbles::DeletePrefOnComplete() {
    eng::SettingsStore& store = GetEngine().Settings();
    // The key is worked out from the object itself, so this has to run while the level's objects
    // still exist.
    for (const eng::Handle<eng::GameObject>& handle : AreaFindableObjects)
        if (const eng::GameObject* object = handle.Resolve())
            store.DeleteKey(Env_ObjectToFind::TakenKeyOf(*object));
}

}  // namespace trove
