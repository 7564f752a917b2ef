#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <string>

namespace trove {

// The in-level power-up panel: opened by a power-up button with none of that power-up left, it
// pauses the game and offers one unit for a rewarded video.
class inAppPanelManager final : public eng::Component {
    TROVE_COMPONENT(inAppPanelManager)

  public:
    static inline inAppPanelManager* instance = nullptr;

    eng::Handle<eng::GameObject> MainCanvasGO;
    eng::Handle<eng::GameObject> mainPanelGO;
    eng::Handle<eng::GameObject> mainPanelExitButton;
    eng::Handle<eng::GameObject> CompassMain;
    eng::Handle<eng::GameObject> CompassSubPanel;
    eng::Handle<eng::GameObject> MagnifierMain;
    eng::Handle<eng::GameObject> MagnifierSubPanel;
    eng::Handle<eng::GameObject> TimerMain;
    eng::Handle<eng::GameObject> TimerSubPanel;
    eng::Handle<eng::GameObject> content;

    // Each pauses the game (time scale 0) and opens the panel on that power-up.
    void openCompass();
    void openMagnifier();
    void openTimer();
    void showRewardedVideoCompass();
    void showRewardedVideoMagnifier();
    void showRewardedVideoTimer();
    // A paid-out video: one more unit saved, its event, the counters redrawn, the panel closed.
    void onVideoSucceedCallBackCompass();
    void onVideoSucceedCallBackMagnifier();
    void onVideoSucceedCallBackTimer();
    // Hides the panel and resumes the game.
    void closeMainPanel();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Pauses the game and shows the panel on one power-up's two sections.
    void Open(const eng::Handle<eng::GameObject>& main, const eng::Handle<eng::GameObject>& sub);
    void ShowVideo(void (inAppPanelManager::*payout)(), const char* reward);
    void Pay(const std::string& key, const char* event);
};

}  // namespace trove
