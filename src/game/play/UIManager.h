#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>

namespace eng::ui {
class RectTransform;
}

namespace trove {

// Switches the top-level dialogs (main menu, gameplay, level complete, the two game-over dialogs)
// as the game starts, resets and ends levels, and slides the two top bars (coins, level number)
// in and out. Bars move on their anchored y: kBarShown is on screen, kBarHidden above it.
class UIManager final : public eng::Component {
    TROVE_COMPONENT(UIManager)

  public:
    static inline UIManager* instance = nullptr;

    eng::Handle<eng::GameObject> MainMenuDialogue;
    eng::Handle<eng::GameObject> GamePlayDialogue;
    eng::Handle<eng::GameObject> LevelCompleteDialogue;
    eng::Handle<eng::GameObject> GameOverDialogueSP;
    eng::Handle<eng::GameObject> GameOverDialogueHard;
    eng::Handle<eng::ui::RectTransform> CoinTextParent;
    eng::Handle<eng::ui::RectTransform> GamePlayLevelNumberParent;

    static constexpr float kBarShown = -250.f;
    static constexpr float kBarHidden = 1000.f;
    static constexpr float kBarSeconds = 1.f;

    // Time back to normal; main menu off, gameplay on.
    void SetGameStartUI();
    // Main menu on; gameplay, level-complete and game-over dialogs off; level-number bar in.
    void SetGameResetUI();
    // Level-complete dialog on; main menu and gameplay off; level-number bar out.
    void SetLevelCompleteUI();
    // The mode's game-over dialog on (hard or special challenge; none otherwise); main menu and
    // gameplay off; both bars out.
    void SetGameOverUI();
    // Every dialog off.
    void SetNextFromLevelCompleteForAllModes();
    // Stops the bar's slide under way and slides its anchored y to `Ypos` over `speed` seconds
    // (at once for 0).
    void AnimateGamePlayLevelNumber(float Ypos, float speed, eng::Ease ease);
    void AnimateCoinTextParent(float Ypos, float speed, eng::Ease ease);
    void SetGamePlayLevelNumberText(int /*number*/) {}

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Slide(eng::ui::RectTransform* bar, eng::TweenRef& tween, float y, float seconds, eng::Ease ease);
    void Unsubscribe();

    eng::TweenRef levelBar_;
    eng::TweenRef coinBar_;
    // Subscriptions, to drop when this goes before the publishers.
    uint64_t startId_ = 0, resetId_ = 0, completeId_ = 0, overId_ = 0;
    bool subscribed_ = false;
};

}  // namespace trove
