#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/gfx/Texture.h"
#include "game/core/GameState.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng::ui {
class Animator;
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace trove {

class AnimatdImage;
class CoinFlyAnimation;
class InfoImage;
class LevelInfo;
class SV_ObjectIcon;
class TimerManager;
class relaxingLevelObjBounceScript;
class SpecialLevelInfoPanel;

// Scene references of the home screen's mode tabs.
struct ModesUIItems {
    eng::Handle<eng::GameObject> commonModeBtnSimple;
    eng::Handle<eng::GameObject> commonModeBtnPressed;
    eng::Handle<eng::GameObject> commonModePanel;
    eng::Handle<eng::GameObject> musicModeBtnCommon;
    eng::Handle<eng::GameObject> musicModeBtnPressed;
    eng::Handle<eng::GameObject> musicModePanel;
};

// The chest tutorial's compass panel.
struct CompasTutorialItems {
    eng::Handle<eng::GameObject> panelBg;
    eng::Handle<eng::GameObject> compasButton;
    eng::Handle<eng::GameObject> compasHand;
    eng::Handle<eng::GameObject> compasInfo;
};

// The gameplay scene's UI owner: the in-level icon list along the bottom with its scroll, the
// progress bar, the coin counter, the in-level panels (new area, appreciation, loading), the
// feedback pools and the power-up buttons, plus the home-screen roots a level start hides. All
// fields are scene references set by the scene builder.
class UIManagerTrove final : public eng::Component {
    TROVE_COMPONENT(UIManagerTrove)

  public:
    // The first one made; a second copy destroys its own object.
    static inline UIManagerTrove* instance = nullptr;

    // --- In-level UI ---------------------------------------------------------------------------
    // Miss marker shown where a tap hit nothing findable.
    eng::Handle<eng::GameObject> crossImg;
    // Info popups; entry infoImageCount is the one used.
    std::vector<eng::Handle<InfoImage>> infoImg;
    int infoImageCount = 0;
    // The list's content object (both name the same one): icons go under the holder.
    eng::Handle<eng::GameObject> hiddenObjectIconHolder;
    eng::Handle<eng::GameObject> _container;
    // The icons in list order.
    std::vector<eng::Handle<SV_ObjectIcon>> SV_IconList;
    // Progress of the current area: found + "/" + threshold, and the bar.
    eng::Handle<eng::ui::Text> Sv_fillText;
    eng::Handle<eng::ui::Image> Sv_FillBar;
    // The list panel's animation: "UP" shows it, "Down" collapses it.
    eng::Handle<eng::ui::Animator> SvAnim;
    eng::Handle<eng::GameObject> SVUpBtn;
    eng::Handle<eng::GameObject> SVDownBtn;
    // Feedback pools (flying images, rising coins).
    std::vector<eng::Handle<AnimatdImage>> AnimatedImage;
    std::vector<eng::Handle<CoinFlyAnimation>> coinCollectionAnimation;
    // The coin that flies to the coin counter in special challenges.
    eng::Handle<eng::GameObject> FlyingGem;
    eng::Handle<eng::GameObject> GemCounter;
    eng::Handle<eng::GameObject> Appericiatepanel;
    eng::Handle<eng::ui::Text> ApperText;
    // New-area panel; its button (newAreaButton) is bound to LevelManagerTrove::OpenNextArea.
    eng::Handle<eng::GameObject> NewAreaPanle;
    eng::Handle<eng::ui::Button> newAreaButton;
    eng::Handle<eng::GameObject> CompasBtn;
    eng::Handle<eng::GameObject> MagnifyBtn;
    eng::Handle<eng::GameObject> HomeBtnInGP;

    // --- Tutorial elements (set by the tutorial's scene content) ---------------------------------
    eng::Handle<eng::GameObject> LowerBarButton;
    eng::Handle<eng::GameObject> TutorialPanel;
    eng::Handle<eng::GameObject> TutInfoGp;
    eng::Handle<eng::GameObject> TutInfoGpHand;
    eng::Handle<eng::GameObject> TutInfoBar;
    eng::Handle<eng::GameObject> zoomTutorialPanel;
    eng::Handle<eng::GameObject> zoomTutorialRightHand;
    eng::Handle<eng::GameObject> zoomTutorialLeftHand;
    eng::Handle<eng::GameObject> zoomTutorialInfoImage;
    eng::Handle<eng::GameObject> tutorialLogo;
    CompasTutorialItems CompassTutPanel;
    eng::Handle<eng::GameObject> bgOverlay;
    eng::Handle<eng::GameObject> itemCollectionBarConfetti;
    eng::Handle<eng::GameObject> treasureBoxImage;
    eng::Handle<eng::GameObject> treasureBgGlow;
    eng::Handle<eng::GameObject> confettiBlastTreasureBox;
    eng::Sprite openTreasureSprite;
    eng::Handle<eng::GameObject> treasureBoxFinalPos;
    eng::Handle<eng::GameObject> campasReward;
    eng::Handle<eng::GameObject> campasRewardFinalPos;
    eng::Handle<eng::GameObject> magnifierReward;
    eng::Handle<eng::GameObject> magnifierRewardFinalPos;

    // --- List, timers, panels --------------------------------------------------------------------
    eng::Handle<eng::ui::ScrollRect> scrollRect;
    // Speed of ScrollTo (fraction of the way per second, roughly).
    float scrollSpeed = 5.f;
    eng::Handle<TimerManager> Timer;
    // The level timer's main bar and clock text (special levels hand them to Timer).
    eng::Handle<eng::ui::Image> Ch_TimerFillbarMain;
    eng::Handle<eng::ui::Text> Ch_TimerTextmain;
    eng::Handle<relaxingLevelObjBounceScript> relaxingBounceScript;
    // Loading cover while a level asset loads; loadingMessage says what went wrong, when anything did.
    eng::Handle<eng::GameObject> loadingPanel;
    eng::Handle<eng::ui::Text> loadingMessage;
    eng::Handle<eng::GameObject> notEnoughCoins;
    eng::Handle<eng::GameObject> dailyMissionBtn;

    // --- Home screen -----------------------------------------------------------------------------
    eng::Handle<eng::GameObject> HomeUIPanels;
    eng::Handle<eng::GameObject> lowerBar_Buttons;
    eng::Handle<eng::GameObject> Ch_SpecialPanel;
    eng::Handle<eng::GameObject> Ch_HardPanel;
    eng::Handle<eng::GameObject> Ch_UperbtnSpecial;
    eng::Handle<eng::GameObject> Ch_UperbtnSpecialDummy;
    eng::Handle<eng::GameObject> Ch_UperbtnHrd;
    eng::Handle<eng::GameObject> Ch_UperbtnHardDummy;
    eng::Handle<eng::GameObject> NormalLevelsBtn;
    eng::Handle<eng::GameObject> NormalLevelsBtnDummy;
    eng::Handle<eng::GameObject> WordLevelsBtn;
    eng::Handle<eng::GameObject> WordLevelsBtnDummy;
    eng::Handle<eng::GameObject> simpleLevelsContent;
    eng::Handle<eng::GameObject> wordLevelsContent;
    eng::Handle<eng::GameObject> specialLevelsContent;
    eng::Handle<eng::GameObject> hardLevelsContent;
    eng::Handle<eng::ui::ScrollRect> regularLevelsScrollView;
    eng::Handle<eng::GameObject> noInternetPanel;
    ModesUIItems modesUIItems;

    // --- Challenge levels ------------------------------------------------------------------------
    // The info panel a challenge level waits behind, and its start button (rebound per mode).
    eng::Handle<SpecialLevelInfoPanel> Ch_SpInfoPanel;
    eng::Handle<eng::ui::Button> infoPanelStartButton;
    // The in-level groups of the special and the hard challenge (their timer bars).
    eng::Handle<eng::GameObject> Ch_SpParent;
    eng::Handle<eng::GameObject> Ch_HardParent;
    // The hard challenge's side timer bar and clock text (under Ch_HardParent).
    eng::Handle<eng::ui::Image> Ch_TimerFillbarSide;
    eng::Handle<eng::ui::Text> Ch_TimerTextSide;

    // --- Wiring of our own -----------------------------------------------------------------------
    // Texts kept in step with the saved level number and coin balance.
    eng::Handle<eng::ui::Text> levelNumberText;
    eng::Handle<eng::ui::Text> coinText;
    // The store page of the app is this address followed by the application identifier.
    std::string storePageAddress;

    // Rebuilds the icon list from the open areas' hidden objects, in their order: one icon per
    // name, TotalObjects counting every object of that name, counters from the saved keys. The
    // list shows (except in special challenges) once it has icons. Icons come from ObjectPool.
    void PopulateHiddenObjectIcons(const std::vector<eng::GameObject*>& AreaObjects);
    void PopulateHiddenObjectIcons(const std::vector<eng::Handle<eng::GameObject>>& AreaObjects);
    // Collapses the list ("Down"); the up button shows.
    void DropDownTheSV();
    // Shows the list ("UP"); the down button shows.
    void UpTheSV();
    // ScrollTo the target's local position, when the scroll view and the target exist.
    void ScrollToTarget(eng::ui::RectTransform* targetPosition);
    // Glides the list content towards the local position `target`, a little each frame (a new call
    // replaces one under way). A target past the ends of the list stops at the end.
    void ScrollTo(glm::vec2 target);
    // Hides the appreciation panel; the interstitial that follows needs the ads layer.
    void CloseAppericiation();
    // Opens the store page of this application.
    void rateUs();
    void TimeOfferMethod();
    void OnrewardedCompleted();
    void CloseOutOfCashPanel();
    // Reloads the active scene.
    void NextButton();
    // The daily-missions button shows only when remote configuration enables it; without that
    // service it stays hidden.
    void SetDailyDaskButtonWithFirebase();
    // The way home from a level and from the level-complete dialog: the timer and the compass
    // stop, the level goes, every dialog closes and the home screen and its tab bar come back.
    // From the level-complete dialog the ads layer may then ask for a rating, and after a
    // challenge level it shows an interstitial.
    void BackToHome();
    void BackToHomeForNext();
    // The challenge tab's two lists, and the level map's word cards; each marks its list seen
    // (the first-time flags of the dots) and scrolls it to its top.
    void Ch_SwitchToSpecial();
    void Ch_SwitchToHard();
    void Ch_SwitchToWordMode();
    // The no-internet panel's back button: the panel goes and the player goes home.
    void NoInternetPanelBackBtton();

    // --- For the level play ----------------------------------------------------------------------
    // The icon at list position `index`, or null.
    [[nodiscard]] SV_ObjectIcon* IconAt(int index) const;
    // Position of the first icon named `name`, or -1.
    [[nodiscard]] int IconIndexOf(const std::string& name) const;
    // Progress text found + "/" + threshold; the bar fills to found / threshold (0..1; 0 without a
    // threshold), gliding there in kFillSeconds.
    void UpdateProgress(int found, int threshold);
    static constexpr float kFillSeconds = 0.25f;
    // Shows the miss marker with its pop at a SCREEN point.
    void ShowCross(glm::vec2 screen);
    // The loading cover on or off; a message (one readable line) when something went wrong.
    void ShowLoading(bool on, const std::string& message = {});
    // The compass and magnifier buttons (what they do comes with the power-ups).
    void ShowPowerUpButtons(bool on);
    // Rewrites the level number and coin texts now.
    void RefreshCounters();

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void LeaveLevel();
    eng::Routine scrollToRoutine(glm::vec2 target);
    eng::RoutineHandle scroll_;
    int shownLevel_ = -1;
    int shownCoins_ = -1;
    bool shownWord_ = false;
    const LevelInfo* shownInfo_ = nullptr;  // the level whose name the bar may show
    GameMode shownMode_ = GameMode::Regular;
    bool warnedPool_ = false;
    uint64_t firstLevelId_ = 0;
};

}  // namespace trove
