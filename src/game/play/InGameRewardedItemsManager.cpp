/*
 * Carries a treasure box tap through to a payout. The tap event opens the panel, draws a reward
 * index and binds the collect button to it; the button asks the ads layer for a video, and its
 * callback grants the power-up and closes the panel. Callbacks hold a handle instead of `this`, so
 * one that arrives after the component has gone does nothing.
 */
#include "game/play/InGameRewardedItemsManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/PowerUps.h"
#include "game/play/Events.h"
#include "game/play/LevelManagerTrove.h"

namespace trove {

namespace {
constexpr const char* kPlacement = "Default";
}  // namespace

InGameRewardedItemsManager* InGameRewardedItemsManager::Current(eng::Engine& engine) {
    if (GameManager* gm = GameManager::instance)
        if (InGameRewardedItemsManager* manager = gm->inGameRewardedItemsManager.Resolve()) return manager;
    for (eng::Scene* scene : engine.Scenes().LoadedScenes())
        if (auto* manager = scene->FindObjectOfType<InGameRewardedItemsManager>(true)) return manager;
    return nullptr;
}

void InGameRewardedItemsManager::Awake() {
    // A manager that is already registered and still resolves keeps its place; a second one does
    // not push it out.
    if (GameManager* gm = GameManager::instance; gm && !gm->inGameRewardedItemsManager.Resolve())
        gm->inGameRewardedItemsManager = this;
}

void InGameRewardedItemsManager::OnEnable() {
    // The id is kept so that OnDisable can take off exactly this listener; without that, enabling
    // again would add a second one and one tap would open the panel twice.
    clickedId_ = Events::TreasureCartClicked.Add([handle = eng::Handle<InGameRewardedItemsManager>(this)] {
        if (InGameRewardedItemsManager* self = handle.Resolve()) self->SetTreasureboxRewardedPanel();
    });
}

void InGameRewardedItemsManager::OnDisable() {
    Events::TreasureCartClicked.Remove(clickedId_);
    clickedId_ = 0;
}

void InGameRewardedItemsManager::OnDestroy() {
    // Clears the slot only if it holds this component, so destroying a spare one leaves the
    // registered manager in place.
    if (GameManager* gm = GameManager::instance; gm && gm->inGameRewardedItemsManager.Resolve() == this)
        gm->inGameRewardedItemsManager = {};
}

bool InGameRewardedItemsManager::IsPanelOpen() const {
    // A panel that is active itself but sits under an inactive parent counts as closed.
    const eng::GameObject* panel = ItemPickablePanel.Resolve();
    return panel && panel->ActiveInHierarchy();
}

void InGameRewardedItemsManager::SetTreasureboxRewardedPanel() {
    if (eng::GameObject* panel = ItemPickablePanel.Resolve()) panel->SetActive(true);
    RandomReward = GetEngine().GetRandom().Range(0, static_cast<int>(iconSprites.size()));
    // An index outside the list, as with an empty one, leaves the old picture in place.
    if (eng::ui::Image* image = icon_Image.Resolve();
        image && RandomReward >= 0 && static_cast<size_t>(RandomReward) < iconSprites.size())
        image->SetSprite(iconSprites[static_cast<size_t>(RandomReward)]);
    // Has to follow the draw, since the binding is chosen from RandomReward.
    OnRewardedButton_Click();
}

void InGameRewardedItemsManager::OnRewardedButton_Click() {
    eng::ui::Button* button = collectionButton.Resolve();
    if (!button) {
        eng::LogWarn("InGameRewardedItemsManager: no collect button to bind");
        return;
    }
    // Bindings from earlier openings must go first, or one press would also start the video of a
    // reward drawn before. It happens ahead of the switch, so an index without a power-up leaves
    // the button with no action at all.
    button->onClick.RemoveAll();
    void (InGameRewardedItemsManager::*action)() = nullptr;
    switch (RandomReward) {
        case 0:
            action = &InGameRewardedItemsManager::showRewardedVideoCompass;
            break;
        case 1:
            action = &InGameRewardedItemsManager::showRewardedVideoMagnifier;
            break;
        case 2:
            action = &InGameRewardedItemsManager::showRewardedVideoTimer;
            break;
        default:
            // A picture without a power-up behind it: the button stays without an action.
            return;
    }
    button->onClick.Add([handle = eng::Handle<InGameRewardedItemsManager>(this), action] {
        if (InGameRewardedItemsManager* self = handle.Resolve()) (self->*action)();
    });
}

void InGameRewardedItemsManager::showRewardedVideoCompass() {
    ShowVideo(Payout::Compass);
}
void InGameRewardedItemsManager::showRewardedVideoMagnifier() {
    ShowVideo(Payout::Magnifier);
}
void InGameRewardedItemsManager::showRewardedVideoTimer() {
    ShowVideo(Payout::Timer);
}

void InGameRewardedItemsManager::ShowVideo(Payout payout) {
    // Without a function in the ads layer the request ends here: the panel stays open and the
    // player can still decline.
    const auto& show = LevelManagerTrove::adsLayer.showRewarded;
    if (!show) {
        eng::LogInfo("InGameRewardedItemsManager: no ads layer for a rewarded video; nothing granted");
        return;
    }
    const char* reward = payout == Payout::Magnifier ? "1 Magnifier"
                         : payout == Payout::Timer   ? "1 Timer"
                                                     : "1 Compass";
    // The payout is captured by value when the video is requested. Drawing another reward before
    // the callback comes cannot change what this video pays.
    show(kPlacement, reward, [handle = eng::Handle<InGameRewardedItemsManager>(this), payout] {
        if (InGameRewardedItemsManager* self = handle.Resolve()) self->Grant(payout);
    });
}

// This and the two methods below grant at once, without showing a video. The callback in ShowVideo
// calls Grant directly and does not pass through them.
void InGameRewardedItemsManager::onVideoSucceedCallBackCompass() {
    Grant(Payout::Compass);
}
void InGameRewardedItemsManager::onVideoSucceedCallBackMagnifier() {
    Grant(Payout::Magnifier);
}
void InGameRewardedItemsManager::onVideoSucceedCallBackTimer() {
    Grant(Payout::Timer);
}

void InGameRewardedItemsManager::Grant(Payout payout) {
    // Starts out as the compass; the branches below replace key and event together, so the unit
    // granted and the event logged stay matched.
    const std::string* key = &PlayerPrefKeys::compass;
    const char* event = "InGameTreasureBox_Compass";
    if (payout == Payout::Magnifier) {
        key = &PlayerPrefKeys::magnifier;
        event = "InGameTreasureBox_Magnifier";
    } else if (payout == Payout::Timer) {
        key = &PlayerPrefKeys::timer;
        event = "InGameTreasureBox_Timer";
    }
    eng::SettingsStore& store = GetEngine().Settings();
    // The unit is added before Save, so that the write can include it.
    AddPowerUps(GetEngine(), *key, 1);
    store.Save();
    FirebaseManager::logEvent(event);
    ClosePanel();
    // The watched video counts towards the daily missions only while their manager is live; the
    // reward itself does not depend on it.
    if (DailyRewardManager* missions = DailyRewardManager::Live()) missions->Watch_RewardedAds();
}

// Declining leaves RandomReward and the button's binding as they are; the next opening replaces
// both.
void InGameRewardedItemsManager::NoThanksButton() {
    ClosePanel();
}

void InGameRewardedItemsManager::ClosePanel() {
    if (eng::GameObject* panel = ItemPickablePanel.Resolve()) panel->SetActive(false);
}

}  // namespace trove
