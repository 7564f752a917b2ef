#include "app/GameWiring.h"

#include "ads/AdsBridgeScript.h"
#include "ads/Karvex.h"
#include "ads/KarvexServices.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "play/LevelManagerTrove.h"
#include "scenes/Scenes.h"
#include "shell/DailyNotification.h"

#include <utility>

namespace app {

std::string GameVersionString() {
    return TROVE_APP_VERSION;
}

namespace {

// The reward the game named for the video it asked for last, and the frame it asked on.
struct PendingReward {
    std::string text;
    uint64_t frame = 0;
};
PendingReward& Pending() {
    static PendingReward pending;
    return pending;
}

// The placement a screen names, as the facade takes it; an unknown name is served as Default.
trove::Placeholders PlacementNamed(const std::string& name) {
    for (int i = 0; i < trove::kPlaceholdersCount; ++i)
        if (trove::PlaceholderName(static_cast<trove::Placeholders>(i)) == name)
            return static_cast<trove::Placeholders>(i);
    eng::LogWarn("Ads: no placement named '{}'; Default serves it", name);
    return trove::Placeholders::Default;
}

// The play loop's ad calls go to the ads layer's facade and bridge.
void WireAds() {
    trove::AdsLayerHooks& hooks = trove::LevelManagerTrove::adsLayer;
    hooks.showBanner = [] {
        if (trove::AdsBridgeScript* bridge = trove::AdsBridgeScript::Instance) bridge->ShowBanner();
    };
    hooks.showRewarded = [](const std::string& placement, const std::string& reward,
                            std::function<void()> paid) {
        trove::Karvex* kx = trove::Karvex::Instance();
        if (!kx) return;
        Pending() = {reward, kx->GetEngine().GetTime().FrameCount()};
        kx->showRewardedVideoAds(PlacementNamed(placement), std::move(paid));
    };
    hooks.showInterstitial = [](const std::string& placement) {
        trove::Karvex* kx = trove::Karvex::Instance();
        if (kx && !kx->areAdsRemoved()) kx->ShowInterestitialWithNoAdDelay(PlacementNamed(placement));
    };
}

}  // namespace

void StartGame(eng::Engine& engine, const std::string& firstScene) {
    // Every launch is a new process as far as the game knows, relaunches of the driver included.
    trove::DailyNotification::isOnceDone = false;
    // The level-complete dialog's way home asks the ads layer's rating gate.
    trove::LevelManagerTrove::adsLayer.showRateUs = [](int level) {
        if (trove::KarvexServices* kx = trove::KarvexServices::instance) (void)kx->ShowRateUsDialog(level);
    };
    WireAds();
    trove::RegisterScenes(engine.Scenes());
    engine.Scenes().LoadNow(firstScene.empty() ? trove::kSplashScene : firstScene);
}

std::string TakeRewardText(uint64_t frame) {
    PendingReward taken = std::exchange(Pending(), {});
    // The video comes on screen within a frame of the ask; a refused ask names no later ad.
    return frame <= taken.frame + 1 ? taken.text : std::string();
}

std::vector<std::string> GameSceneNames() {
    return trove::SceneNames();
}

nlohmann::json GameState(eng::Engine& engine) {
    nlohmann::json j;
    // Between scenes there is no game manager: the state then reads as a fresh one would.
    const trove::GameManager* gm = trove::GameManager::instance;
    const auto state = gm ? gm->gamestate : trove::GameState::MainMenu;
    const auto mode = gm ? gm->gamemode : trove::GameMode::Regular;
    j["gamestate"] = std::string(trove::GameStateName(state));
    j["gamestate_value"] = static_cast<int>(state);
    j["gamemode"] = std::string(trove::GameModeName(mode));
    j["gamemode_value"] = static_cast<int>(mode);
    j["level"] = trove::GameData::instance ? trove::GameData::instance->GetLevelNumber()
                                           : engine.Settings().GetInt("Level", 1);
    j["timescale"] = engine.GetTime().TimeScale();
    return j;
}

}  // namespace app
