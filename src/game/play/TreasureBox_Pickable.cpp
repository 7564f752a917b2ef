/*
 * Shows or hides a treasure box on enabling, from two flags, and shows it later when an event
 * asks.
 */
#include "game/play/TreasureBox_Pickable.h"

#include "engine/Engine.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/play/Events.h"

namespace trove {

void TreasureBox_Pickable::OnEnable() {
    enabledId_ = Events::InGameTreasureBoxEnabled.Add([handle = eng::Handle<TreasureBox_Pickable>(this)] {
        if (TreasureBox_Pickable* self = handle.Resolve()) self->TreasureBoxEnabled();
    });
    const bool allowed = FirebaseManager::getInGameRewarded_Items();
    const bool tutorialRun = ReadSavedFlag(GetEngine().Settings(), PlayerPrefKeys::CompassTutorail);
    // Both flags set shows the box, both clear hides it.
    if (allowed && tutorialRun)
        TreasureBoxEnabled();
    else if (!allowed && !tutorialRun)
        if (eng::GameObject* box = treasureboxObjToEnable.Resolve()) box->SetActive(false);
    // With only one of the two the box keeps the state the level gave it.
}

void TreasureBox_Pickable::OnDisable() {
    // A disabled component no longer hears the event; OnEnable subscribes afresh and checks the
    // flags again.
    Events::InGameTreasureBoxEnabled.Remove(enabledId_);
    enabledId_ = 0;
}

// Looks at neither flag, so the event shows the box whatever they say.
void TreasureBox_Pickable::TreasureBoxEnabled() {
    if (eng::GameObject* box = treasureboxObjToEnable.Resolve()) box->SetActive(true);
}

}  // namespace trove
