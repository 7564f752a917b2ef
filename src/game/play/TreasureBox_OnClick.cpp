/*
 * Turns the touch camera's picks into taps on this treasure box, listening only between OnEnable
 * and OnDisable.
 */
#include "game/play/TreasureBox_OnClick.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/world/TouchCamera.h"
#include "game/play/Events.h"
#include "game/play/InGameRewardedItemsManager.h"
#include "game/play/LevelManagerTrove.h"

namespace trove {

void TreasureBox_OnClick::OnEnable() {
    eng::TouchCamera* camera = LevelManagerTrove::MainTouchCamera(GetEngine());
    if (!camera) return;
    // Remembered so that OnDisable removes the listener from the camera it was added to, even if
    // another one is current by then.
    camera_ = camera;
    pickId_ = camera->onPick.Add([handle = eng::Handle<TreasureBox_OnClick>(this)](eng::GameObject& hit) {
        if (TreasureBox_OnClick* self = handle.Resolve()) self->OnPick(hit);
    });
}

void TreasureBox_OnClick::OnDisable() {
    if (eng::TouchCamera* camera = camera_.Resolve()) camera->onPick.Remove(pickId_);
    camera_ = {};
    pickId_ = 0;
}

void TreasureBox_OnClick::OnPick(eng::GameObject& hit) {
    // The camera reports whichever object was hit, so hits on others are dropped here.
    if (&hit == &GetGameObject()) OnClick();
}

void TreasureBox_OnClick::OnClick() {
    const InGameRewardedItemsManager* manager = InGameRewardedItemsManager::Current(GetEngine());
    if (manager && manager->IsPanelOpen()) return;
    Events::DoFireOnClickTreasureCart();
}

}  // namespace trove
