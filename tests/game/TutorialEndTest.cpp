// A tutorial ends with its level: leaving the first level while one of its tutorials runs leaves
// nothing of it over the home screen, and the next run starts from the authored layout.

#include "LevelRunTestUtil.h"

#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/TouchCamera.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefKeys.h"

#include <string>
#include <utility>
#include <vector>

namespace level_run {
namespace {

using trove::PlayerPrefKeys;
using trove::UIManagerTrove;

class TutorialEndTest : public LevelRunTest {
  protected:
    static UIManagerTrove& Ui() { return *UIManagerTrove::instance; }
    // Every piece the two tutorials show, by name.
    static std::vector<std::pair<const char*, eng::GameObject*>> Pieces() {
        UIManagerTrove& u = Ui();
        return {{"TutorialPanel", u.TutorialPanel.Resolve()},
                {"tutorialLogo", u.tutorialLogo.Resolve()},
                {"TutInfoGp", u.TutInfoGp.Resolve()},
                {"TutInfoGpHand", u.TutInfoGpHand.Resolve()},
                {"TutInfoBar", u.TutInfoBar.Resolve()},
                {"zoomTutorialPanel", u.zoomTutorialPanel.Resolve()},
                {"bgOverlay", u.bgOverlay.Resolve()},
                {"itemCollectionBarConfetti", u.itemCollectionBarConfetti.Resolve()},
                {"treasureBoxImage", u.treasureBoxImage.Resolve()},
                {"treasureBgGlow", u.treasureBgGlow.Resolve()},
                {"confettiBlastTreasureBox", u.confettiBlastTreasureBox.Resolve()},
                {"campasReward", u.campasReward.Resolve()},
                {"magnifierReward", u.magnifierReward.Resolve()},
                {"panelBg", u.CompassTutPanel.panelBg.Resolve()},
                {"compasButton", u.CompassTutPanel.compasButton.Resolve()},
                {"compasHand", u.CompassTutPanel.compasHand.Resolve()},
                {"compasInfo", u.CompassTutPanel.compasInfo.Resolve()}};
    }
    // The chest tutorial, as the 55th find of level number 0 starts it.
    void StartChest() {
        store.SetInt(PlayerPrefKeys::CompassTutorail, 0);
        trove::GameData::instance->SetLevelNumber(0);
        Run().totalHiddenObjectsFound = 55;
        Run().SetPowerupTutorialOnItemCollection();
    }
    void StartFirstLevelTutorial() {
        store.SetInt("TutorialPlayed", 0);
        Run().StartTutorial();
    }
};

struct LeaveCase {
    const char* name;
    bool chest;      // else the first-level tutorial
    float seconds;   // into the tutorial when the player leaves
    bool findFirst;  // the first-level tutorial: the awaited find made 5 s in
};

class LeaveDuringTutorial : public TutorialEndTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveDuringTutorial, LeavesNothingOfItOverTheHomeScreen) {
    const LeaveCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    c.chest ? StartChest() : StartFirstLevelTutorial();
    if (c.findFirst) {
        Seconds(5.f);
        FindNext();
    }
    Seconds(c.seconds);
    bool shown = false;
    for (const auto& [name, piece] : Pieces()) shown = shown || (piece && piece->ActiveInHierarchy());
    ASSERT_TRUE(shown) << "no tutorial piece on screen before leaving";
    Ui().BackToHome();
    Frame();
    EXPECT_FALSE(Run().TutorialRunning());
    // Long enough for every step either tutorial still had to go.
    Seconds(40.f);
    ASSERT_EQ(Holder(), nullptr);
    for (const auto& [name, piece] : Pieces()) {
        ASSERT_NE(piece, nullptr) << name;
        EXPECT_FALSE(piece->ActiveInHierarchy()) << name;
    }
    EXPECT_FALSE(trove::GameManager::instance->isChestTutorialPlaying);
    // What the first-level tutorial held back is given back.
    for (const auto* button : {&Ui().HomeBtnInGP, &Ui().CompasBtn, &Ui().MagnifyBtn})
        EXPECT_TRUE(button->Resolve()->GetComponent<eng::ui::Button>()->interactable);
    EXPECT_TRUE(Run().TouchCam()->panEnabled);
}

INSTANTIATE_TEST_SUITE_P(Tutorials, LeaveDuringTutorial,
                         ::testing::Values(LeaveCase{"ChestShaking", true, 1.5f, false},
                                           LeaveCase{"ChestOpen", true, 4.5f, false},
                                           LeaveCase{"RewardsFlying", true, 7.f, false},
                                           LeaveCase{"CompassPanelUp", true, 11.f, false},
                                           LeaveCase{"FirstLevelHint", false, 4.f, false},
                                           LeaveCase{"FirstLevelList", false, 2.f, true},
                                           LeaveCase{"FirstLevelZoomDemo", false, 18.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialEndTest, AChestTutorialCutShortRunsAgainFromTheAuthoredLayout) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    eng::GameObject* chest = Ui().treasureBoxImage.Resolve();
    eng::GameObject* reward = Ui().campasReward.Resolve();
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(reward, nullptr);
    const glm::vec2 chestAt = eng::ui::RectOf(*chest).anchoredPosition;
    const glm::vec2 rewardAt = eng::ui::RectOf(*reward).anchoredPosition;
    const glm::vec2 chestScale = chest->GetTransform().LocalScale();
    StartChest();
    Seconds(7.f);
    ASSERT_NE(eng::ui::RectOf(*chest).anchoredPosition, chestAt);
    Ui().BackToHome();
    Seconds(1.f);
    EXPECT_EQ(eng::ui::RectOf(*chest).anchoredPosition, chestAt);
    EXPECT_EQ(chest->GetTransform().LocalScale(), chestScale);
    EXPECT_FLOAT_EQ(chest->GetTransform().LocalRotation(), 0.f);
    EXPECT_EQ(eng::ui::RectOf(*reward).anchoredPosition, rewardAt);
    // Nothing was granted: the next 55th find in level 0 runs the whole tutorial again.
    EXPECT_EQ(Int(PlayerPrefKeys::CompassTutorail), 0);
}

}  // namespace
}  // namespace level_run
