/*
 * Shows a panel for one of three power-ups while game time stands still, and grants one unit after
 * a rewarded video. The open methods share Open, which stops the time scale; closeMainPanel sets
 * it running again. The video methods share ShowVideo, which hands the ads layer a callback to the
 * matching payout method, and each payout ends in Pay, which credits, saves and closes the panel.
 */
#include "game/play/inAppPanelManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/PowerUps.h"
#include "game/play/LevelManagerTrove.h"

namespace trove {

namespace {
constexpr const char* kPlacement = "Default";

void SetActive(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}

// The scroll view that scrolls `content`: the nearest one above it.
eng::ui::ScrollRect* ScrollOf(eng::GameObject& content) {
    // The search starts at the parent, so a ScrollRect on the content object itself is not
    // considered.
    for (eng::GameObject* o = content.Parent(); o; o = o->Parent())
        if (auto* scroll = o->GetComponent<eng::ui::ScrollRect>()) return scroll;
    return nullptr;
}
}  // namespace

void inAppPanelManager::Awake() {
    if (!instance) instance = this;
}

void inAppPanelManager::OnDestroy() {
    // Only the registered object clears the pointer, so destroying a later copy leaves the first
    // one reachable.
    if (instance == this) instance = nullptr;
}

void inAppPanelManager::Open(const eng::Handle<eng::GameObject>& main,
                             const eng::Handle<eng::GameObject>& sub) {
    if (eng::GameObject* list = content.Resolve()) {
        eng::ui::RectOf(*list).anchoredPosition = {0.f, 0.f};
        if (eng::ui::ScrollRect* scroll = ScrollOf(*list)) scroll->vertical = false;
    }
    GetEngine().GetTime().SetTimeScale(0.f);
    SetActive(mainPanelExitButton, true);
    SetActive(MainCanvasGO, true);
    SetActive(mainPanelGO, true);
    // All six sections go off before the wanted pair goes on, so one left over from an earlier
    // opening cannot show beside it.
    for (const auto* section :
         {&CompassMain, &CompassSubPanel, &MagnifierMain, &MagnifierSubPanel, &TimerMain, &TimerSubPanel})
        SetActive(*section, false);
    SetActive(main, true);
    SetActive(sub, true);
}

void inAppPanelManager::openCompass() {
    Open(CompassMain, CompassSubPanel);
}
void inAppPanelManager::openMagnifier() {
    Open(MagnifierMain, MagnifierSubPanel);
}
void inAppPanelManager::openTimer() {
    Open(TimerMain, TimerSubPanel);
}

void inAppPanelManager::ShowVideo(void (inAppPanelManager::*payout)(), const char* reward) {
    const auto& show = LevelManagerTrove::adsLayer.showRewarded;
    if (!show) {
        eng::LogInfo("inAppPanelManager: no ads layer for a rewarded video; nothing granted");
        return;
    }
    // The callback holds a handle rather than a bare pointer because it may run after this
    // component is gone; the handle then resolves to null and nothing is paid.
    show(kPlacement, reward, [handle = eng::Handle<inAppPanelManager>(this), payout] {
        if (inAppPanelManager* self = handle.Resolve()) (self->*payout)();
    });
}

void inAppPanelManager::showRewardedVideoCompass() {
    ShowVideo(&inAppPanelManager::onVideoSucceedCallBackCompass, "1 Compass");
}
void inAppPanelManager::showRewardedVideoMagnifier() {
    ShowVideo(&inAppPanelManager::onVideoSucceedCallBackMagnifier, "1 Magnifier");
}
void inAppPanelManager::showRewardedVideoTimer() {
    ShowVideo(&inAppPanelManager::onVideoSucceedCallBackTimer, "1 Timer");
}

void inAppPanelManager::Pay(const std::string& key, const char* event) {
    eng::SettingsStore& store = GetEngine().Settings();
    // The unit is added before Save so that the write includes it.
    AddPowerUps(GetEngine(), key, 1);
    store.Save();
    FirebaseManager::logEvent(event);
    closeMainPanel();
    // Without a live mission manager the reward still stands; only the mission progress is
    // skipped.
    if (DailyRewardManager* missions = DailyRewardManager::Live()) missions->Watch_RewardedAds();
}

void inAppPanelManager::onVideoSucceedCallBackCompass() {
    Pay(PlayerPrefKeys::compass, "Rewarded_Compass");
}
void inAppPanelManager::onVideoSucceedCallBackMagnifier() {
    Pay(PlayerPrefKeys::magnifier, "Rewarded_Magnifier");
}
void inAppPanelManager::onVideoSucceedCallBackTimer() {
    Pay(PlayerPrefKeys::timer, "Rewarded_Timer");
}

void inAppPanelManager::closeMainPanel() {
    // Only the canvas is switched off; the panel and its sections keep their active flags until
    // the next Open resets them.
    SetActive(MainCanvasGO, false);
    GetEngine().GetTime().SetTimeScale(1.f);
}

}  // namespace trove
