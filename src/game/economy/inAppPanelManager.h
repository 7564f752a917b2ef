#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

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

    void openCompass();
    void openMagnifier();
    void openTimer();
    void showRewardedVideoCompass();
    void showRewardedVideoMagnifier();
    void showRewardedVideoTimer();
    void onVideoSucceedCallBackCompass();
    void onVideoSucceedCallBackMagnifier();
    void onVideoSucceedCallBackTimer();
    void closeMainPanel();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace trove
