/*
 * Checks the rewards met inside a level: the treasure box and its panel, the controller that shows
 * the box, the collectable apple and the relaxing level's closing showcase. Most tests build a
 * small scene by hand on a rig and step its frames; the last group plays the real gameplay scene.
 * A tap on the box raises an event, the manager answers by drawing a reward and giving the collect
 * button its action, and the paid video then writes the store and sends analytics. The events are
 * shared by the whole process, so a listener added by a test has to be removed before the objects
 * it captures are gone.
 */
#include "InLevelRewardsRig.h"
#include "LevelRunTestUtil.h"

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/CircleCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldSystem.h"
#include "game/core/GameData.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/play/BeingApple.h"
#include "game/play/Events.h"
#include "game/play/InGameRewardedItemsManager.h"
#include "game/play/TreasureBox_OnClick.h"
#include "game/play/TreasureBox_Pickable.h"
#include "game/play/UIManagerTrove.h"
#include "game/play/relaxingLevelObjBounceScript.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <map>
#include <set>

namespace {

using in_level_rewards::Rig;
using trove::InGameRewardedItemsManager;

// World position of the box. Its collider has a radius of 0.5, so a tap exactly here hits.
constexpr glm::vec2 kBoxAt{1.f, -1.f};

// Reward pictures told apart by their density.
eng::Sprite Picture(int id) {
    eng::Sprite s;
    // Picture 2 gets a density of 102, so reading the density back from the shown icon tells which
    // list entry it came from, with no texture needed.
    s.pixelsPerUnit = static_cast<float>(100 + id);
    return s;
}

// Builds the manager on a holder object with the panel as its child. The holder stays active while
// the panel is off, so the manager can still answer a tap on the box, which is a separate object
// outside the canvas.
class TreasureBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Scene& s = *rig.scene;
        eng::GameObject& canvas = eng::ui::CreateCanvas(s, "Canvas");
        eng::GameObject& holder = eng::ui::CreateUiObject(s, "Rewards", &canvas);
        manager = &holder.AddComponent<InGameRewardedItemsManager>();
        eng::GameObject& panel = eng::ui::CreateUiObject(s, "Panel", &holder);
        manager->ItemPickablePanel = &panel;
        manager->icon_Image = &eng::ui::CreateUiObject(s, "Icon", &panel).AddComponent<eng::ui::Image>();
        button = &eng::ui::CreateUiObject(s, "Collect", &panel).AddComponent<eng::ui::Button>();
        manager->collectionButton = button;
        for (int i = 0; i < 3; ++i) manager->iconSprites.push_back(Picture(i));
        // Closed once it is wired up, so that an open panel in a test is the result of what the
        // test did.
        panel.SetActive(false);

        box = &s.CreateObject("TreasureBox");
        box->GetTransform().SetPosition(kBoxAt);
        box->AddComponent<eng::CircleCollider2D>(0.5f);
        box->AddComponent<trove::TreasureBox_OnClick>();
        // A listener of the test's own, beside the manager's: it tells a tap that raised the event
        // from a panel that opened.
        clickedId = trove::Events::TreasureCartClicked.Add([this] { ++clicked; });
        rig.Frames(2);
    }
    // The event outlives the fixture and the listener captures `this`; left in place, a later test
    // raising the event would call into a destroyed object.
    void TearDown() override { trove::Events::TreasureCartClicked.Remove(clickedId); }

    bool PanelOpen() const { return manager->IsPanelOpen(); }
    float ShownPicture() const { return manager->icon_Image.Resolve()->sprite.pixelsPerUnit; }

    Rig rig;
    InGameRewardedItemsManager* manager = nullptr;
    eng::ui::Button* button = nullptr;
    eng::GameObject* box = nullptr;
    uint64_t clickedId = 0;
    int clicked = 0;
};

TEST_F(TreasureBoxTest, ATapOnTheBoxOpensThePanelOnTheDrawnRewardsPicture) {
    rig.TapWorld(kBoxAt);
    EXPECT_EQ(clicked, 1);
    ASSERT_TRUE(PanelOpen());
    EXPECT_GE(manager->RandomReward, 0);
    EXPECT_LT(manager->RandomReward, 3);
    // The reward number is also the picture's index: a draw of 2 must show the density 102.
    EXPECT_EQ(ShownPicture(), 100.f + manager->RandomReward);
    EXPECT_EQ(button->onClick.Count(), 1u);
}

TEST_F(TreasureBoxTest, ATapBesideTheBoxDoesNothing) {
    // Two units to the right of the centre, well outside the radius of 0.5.
    rig.TapWorld(kBoxAt + glm::vec2{2.f, 0.f});
    EXPECT_EQ(clicked, 0);
    EXPECT_FALSE(PanelOpen());
}

TEST_F(TreasureBoxTest, TapsWhileThePanelIsOpenChangeNothing) {
    rig.TapWorld(kBoxAt);
    ASSERT_TRUE(PanelOpen());
    const int drawn = manager->RandomReward;
    for (int i = 0; i < 20; ++i) rig.TapWorld(kBoxAt);
    // The firm check of the two: a redraw could land on the same one of three rewards by chance,
    // but a tap that got through would raise this count above 1.
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(manager->RandomReward, drawn);
    EXPECT_EQ(ShownPicture(), 100.f + drawn);
}

TEST_F(TreasureBoxTest, AfterNoThanksTheNextTapDrawsAgain) {
    std::set<int> seen;
    for (int i = 0; i < 30; ++i) {
        rig.TapWorld(kBoxAt);
        ASSERT_TRUE(PanelOpen()) << "tap " << i;
        seen.insert(manager->RandomReward);
        EXPECT_EQ(ShownPicture(), 100.f + manager->RandomReward);
        // Closing is what lets the next tap through; taps on the box with the panel open are
        // ignored.
        manager->NoThanksButton();
        EXPECT_FALSE(PanelOpen());
    }
    EXPECT_EQ(clicked, 30);
    // With even draws, the chance that 30 of them miss one of the three rewards is about 1.6 in
    // 100,000.
    EXPECT_EQ(seen.size(), 3u) << "every reopening draws anew";
}

TEST_F(TreasureBoxTest, ThreePicturesDrawEachPowerUpAboutAThirdOfTheTime) {
    std::map<int, int> draws;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        // Called directly, this draws again even with the panel already open, so the loop needs no
        // closing in between.
        manager->SetTreasureboxRewardedPanel();
        ++draws[manager->RandomReward];
    }
    // A reward that was never drawn has no entry in the map, and the loop below would pass over it
    // unnoticed.
    ASSERT_EQ(draws.size(), 3u);
    for (const auto& [reward, n] : draws) {
        EXPECT_GE(reward, 0);
        EXPECT_LE(reward, 2);
        // The expected count is 1000 with a standard deviation of about 26, so a margin of 150 is
        // almost six deviations: wide enough for chance, narrow enough to catch a skewed draw.
        EXPECT_NEAR(n, kDraws / 3, 150) << "reward " << reward;
    }
}

// One reward number with the store key it adds to and the analytics event it sends.
struct PayoutCase {
    int reward;
    const char* key;
    const char* event;
};

class TreasureBoxPayoutTest : public TreasureBoxTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(TreasureBoxPayoutTest, APaidVideoGrantsOneUnitSendsItsEventAndClosesThePanel) {
    const PayoutCase c = GetParam();
    rig.videos.Install();
    // Starting from 4 shows that the payout adds to what the player has: 4 becomes 5, where an
    // overwrite would leave 1.
    rig.store.SetInt(c.key, 4);
    rig.store.SetInt("OTHER", 9);
    manager->SetTreasureboxRewardedPanel();
    // The draw is random, so the wanted reward is written over it. The button still holds the
    // action set up by the draw, which is why OnRewardedButton_Click must run again after this
    // line.
    manager->RandomReward = c.reward;
    manager->OnRewardedButton_Click();
    button->Click();
    // Exactly one request: OnRewardedButton_Click replaces the button's action and plays nothing
    // itself; the video is asked for by the click.
    ASSERT_EQ(rig.videos.placements, std::vector<std::string>{"Default"});
    EXPECT_TRUE(PanelOpen()) << "nothing happens before the video pays";
    EXPECT_EQ(rig.store.GetInt(c.key, 0), 4);

    // Runs the reward callback that the click left pending; the grant, the event and the closing
    // of the panel all hang on it.
    rig.videos.PayOut();
    EXPECT_EQ(rig.store.GetInt(c.key, 0), 5);
    EXPECT_EQ(rig.analytics.Count(c.event), 1);
    EXPECT_EQ(rig.analytics.events.size(), 1u);
    EXPECT_FALSE(PanelOpen());
    for (const char* other : {"COMPASS", "MAGNIFIER", "TIMER"})
        if (std::string(other) != c.key) {
            // The key must be absent, not just zero: a payout may not touch the other power-ups'
            // entries.
            EXPECT_FALSE(rig.store.HasKey(other)) << other;
        }
}

INSTANTIATE_TEST_SUITE_P(Rewards, TreasureBoxPayoutTest,
                         ::testing::Values(PayoutCase{0, "COMPASS", "InGameTreasureBox_Compass"},
                                           PayoutCase{1, "MAGNIFIER", "InGameTreasureBox_Magnifier"},
                                           PayoutCase{2, "TIMER", "InGameTreasureBox_Timer"}));

TEST_F(TreasureBoxTest, AFailedOrSkippedVideoGrantsNothingAndLeavesThePanelOpen) {
    rig.videos.Install();
    manager->SetTreasureboxRewardedPanel();
    // Fixes the reward so that COMPASS is the key a wrong grant would write.
    manager->RandomReward = 0;
    manager->OnRewardedButton_Click();
    button->Click();
    rig.videos.pending = nullptr;  // the video never paid out
    // Gives a grant or a closing that might come some frames later the time to show up.
    rig.Seconds(1.f);
    EXPECT_TRUE(PanelOpen());
    EXPECT_FALSE(rig.store.HasKey("COMPASS"));
    EXPECT_TRUE(rig.analytics.events.empty());
}

TEST_F(TreasureBoxTest, WithoutAnAdsLayerTheCollectButtonGrantsNothing) {
    manager->SetTreasureboxRewardedPanel();
    button->Click();
    EXPECT_TRUE(PanelOpen());
    // The reward drawn here is left to chance, so each of the three keys is checked.
    for (const char* key : {"COMPASS", "MAGNIFIER", "TIMER"}) EXPECT_FALSE(rig.store.HasKey(key)) << key;
}

TEST_F(TreasureBoxTest, DrawsPastTheThirdPictureOpenThePanelWithAButtonThatDoesNothing) {
    rig.videos.Install();
    // The draw ranges over the pictures, now six, while payouts exist for rewards 0 to 2; a draw
    // of 4 shows the density 104 and has nothing to give.
    for (int i = 3; i < 6; ++i) manager->iconSprites.push_back(Picture(i));
    int beyond = 0;
    for (int i = 0; i < 200; ++i) {
        manager->SetTreasureboxRewardedPanel();
        if (manager->RandomReward < 3) continue;
        ++beyond;
        EXPECT_TRUE(PanelOpen());
        EXPECT_EQ(ShownPicture(), 100.f + manager->RandomReward);
        // The button is shared by all openings: after a draw of 1, a draw of 4 must also clear the
        // action the earlier one left behind.
        EXPECT_TRUE(button->onClick.Empty());
        button->Click();
    }
    // Keeps the test from passing without having checked anything, as it would if no draw had gone
    // past 2.
    EXPECT_GT(beyond, 0);
    EXPECT_TRUE(rig.videos.placements.empty());
}

TEST_F(TreasureBoxTest, EveryOpeningLeavesTheCollectButtonWithOneAction) {
    rig.videos.Install();
    // If the openings piled up their actions, the single click below would ask for several videos.
    for (int i = 0; i < 5; ++i) manager->SetTreasureboxRewardedPanel();
    manager->RandomReward = 1;
    manager->OnRewardedButton_Click();
    button->Click();
    rig.videos.PayOut();
    EXPECT_EQ(rig.videos.placements.size(), 1u);
    EXPECT_EQ(rig.store.GetInt("MAGNIFIER", 0), 1);
}

TEST_F(TreasureBoxTest, APanelSwitchedOffWithItsManagerIgnoresTheEvent) {
    // Switches off the holder, and the manager with it. The box is not its child, so the tap still
    // raises the event and is counted.
    manager->GetGameObject().SetActive(false);
    rig.TapWorld(kBoxAt);
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(PanelOpen());
}

// --- The box's visibility ---------------------------------------------------------------------------

class TreasureBoxPickableTest : public ::testing::Test {
  protected:
    // A controller with its box, both made off; the controller comes on by the level's placing.
    trove::TreasureBox_Pickable& Place(eng::GameObject*& boxOut) {
        eng::Scene& s = *rig.scene;
        eng::GameObject& controller = s.CreateObject("TreasureBoxSpot");
        // Off before the component is added, so the component comes on for the first time with its
        // box already set.
        controller.SetActive(false);
        eng::GameObject& box = s.CreateObject("TreasureBox", &controller);
        box.SetActive(false);
        auto& pickable = controller.AddComponent<trove::TreasureBox_Pickable>();
        pickable.treasureboxObjToEnable = &box;
        boxOut = &box;
        // The controller decides about its box as it comes on, so anything a test puts in the
        // store for it has to be there before Place is called.
        controller.SetActive(true);
        rig.Frames();
        return pickable;
    }
    Rig rig;
};

TEST_F(TreasureBoxPickableTest, ShowsAtOnceOnceTheCompassTutorialHasRun) {
    rig.store.SetInt("CompassTutorialPlayed", 1);
    eng::GameObject* box = nullptr;
    Place(box);
    EXPECT_TRUE(box->ActiveSelf());
}

TEST_F(TreasureBoxPickableTest, StaysHiddenUntilTheChestTutorialRaisesTheEvent) {
    eng::GameObject* first = nullptr;
    eng::GameObject* second = nullptr;
    Place(first);
    Place(second);
    EXPECT_FALSE(first->ActiveSelf());
    // One raise reaches both controllers, since each listens for its own box.
    trove::Events::DoFireOnGameTreasureBoxEnabled();
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
}

TEST_F(TreasureBoxPickableTest, AGoneControllerNoLongerListens) {
    eng::GameObject* box = nullptr;
    eng::GameObject* kept = nullptr;
    trove::TreasureBox_Pickable& pickable = Place(box);
    Place(kept);
    // Counted with both controllers in place, so the drop by one below belongs to the destroyed
    // controller alone.
    const size_t listening = trove::Events::InGameTreasureBoxEnabled.Count();
    rig.scene->Destroy(pickable.GetGameObject());
    rig.Frames();
    EXPECT_EQ(trove::Events::InGameTreasureBoxEnabled.Count(), listening - 1);
    trove::Events::DoFireOnGameTreasureBoxEnabled();  // must not reach the destroyed box
    EXPECT_TRUE(kept->ActiveSelf()) << "the box still placed hears it";
}

TEST(EventsTest, EachNoticeReachesItsListenersUntilTheyLeave) {
    int carts = 0;
    int boxes = 0;
    // Add returns the id that Remove needs. The listeners capture local counters by reference, so
    // they must be gone before the test returns.
    const uint64_t cart = trove::Events::TreasureCartClicked.Add([&] { ++carts; });
    const uint64_t box = trove::Events::InGameTreasureBoxEnabled.Add([&] { ++boxes; });
    trove::Events::DoFireOnClickTreasureCart();
    EXPECT_EQ(carts, 1);
    EXPECT_EQ(boxes, 0);
    trove::Events::DoFireOnGameTreasureBoxEnabled();
    EXPECT_EQ(boxes, 1);

    trove::Events::TreasureCartClicked.Remove(cart);
    trove::Events::InGameTreasureBoxEnabled.Remove(box);
    trove::Events::DoFireOnClickTreasureCart();
    trove::Events::DoFireOnGameTreasureBoxEnabled();
    EXPECT_EQ(carts, 1);
    EXPECT_EQ(boxes, 1);
    // The list is shared by the process, so this also relies on earlier tests having taken their
    // own listeners off.
    EXPECT_TRUE(trove::Events::TreasureCartClicked.Empty());
}

// --- Apples --------------------------------------------------------------------------------------

class BeingAppleTest : public ::testing::Test {
  protected:
    // The apple lives in the world, while the target and the flying copy hang under the canvas's
    // bar; the copy's flight is therefore measured in screen points.
    void SetUp() override {
        eng::Scene& s = *rig.scene;
        eng::GameObject& canvas = eng::ui::CreateCanvas(s, "Canvas");
        bar = &eng::ui::CreateUiObject(s, "Bar", &canvas);
        target = &eng::ui::RectOf(eng::ui::CreateUiObject(s, "Target", bar));
        target->SetScreenPosition(kTarget);

        eng::GameObject& o = s.CreateObject("Apple");
        o.GetTransform().SetPosition(kAppleAt);
        o.AddComponent<eng::SpriteRenderer>(eng::Sprite{}, 30);
        o.AddComponent<eng::CircleCollider2D>(0.5f);
        apple = &o.AddComponent<trove::BeingApple>();
        apple->barParent = bar;
        apple->targetPos = target;
        // Called with the copy's root object to furnish it; here it just gives it a size of 60 by
        // 60.
        apple->Prefb = [](eng::GameObject& root) { eng::ui::RectOf(root).sizeDelta = {60.f, 60.f}; };
        rig.Frames();
    }
    eng::GameObject& AppleObject() { return apple->GetGameObject(); }
    // Valid only while the copy exists: the handle is not checked here, so callers first assert
    // that it resolves.
    eng::ui::RectTransform& CopyRect() { return eng::ui::RectOf(*apple->clone.Resolve()); }

    static constexpr glm::vec2 kAppleAt{-1.f, 2.f};
    static constexpr glm::vec2 kTarget{900.f, 300.f};
    Rig rig;
    eng::GameObject* bar = nullptr;
    eng::ui::RectTransform* target = nullptr;
    trove::BeingApple* apple = nullptr;
};

TEST_F(BeingAppleTest, FallsForASecondThenACopyStartsBesideWhereItWas) {
    rig.TapWorld(kAppleAt);
    ASSERT_TRUE(apple->IsCollected);
    rig.Seconds(0.5f);
    const float dropped = kAppleAt.y - AppleObject().GetTransform().Position().y;
    // From rest under gravity: about g t^2 / 2 after half a second (the tap took two frames).
    EXPECT_NEAR(dropped, 0.5f * apple->gravity * 0.5f * 0.5f, 0.25f);
    EXPECT_FALSE(apple->clone.Resolve());

    // Brings the time since the tap to about 1.05 s, just past the one-second fall.
    rig.Seconds(0.55f);
    ASSERT_TRUE(apple->clone.Resolve());
    EXPECT_TRUE(apple->startMoving);
    EXPECT_EQ(apple->clone.Resolve()->Parent(), bar);
    // The apple hides by switching off its picture and collider, not its object: the object has to
    // stay active for its script to go on moving the copy.
    EXPECT_FALSE(AppleObject().GetComponent<eng::SpriteRenderer>()->Enabled());
    EXPECT_FALSE(AppleObject().GetComponent<eng::CircleCollider2D>()->Enabled());
}

TEST_F(BeingAppleTest, TheCopyClosesTheSameShareOfTheWayEveryFrame) {
    apple->ActivateApple();
    // Just past the fall, so the copy is caught while it still has most of its way to go.
    rig.Seconds(1.02f);
    ASSERT_TRUE(apple->clone.Resolve());
    float before = glm::length(CopyRect().ScreenPosition() - kTarget);
    ASSERT_GT(before, 100.f);
    for (int i = 0; i < 10; ++i) {
        rig.Frames();
        const float now = glm::length(CopyRect().ScreenPosition() - kTarget);
        // Each frame of 1/60 s covers 5/60 of what is left, so the ratio is about 0.917: from 600
        // points away the copy comes to 550, then to about 504. The steps shrink with the
        // distance.
        EXPECT_NEAR(now / before, 1.f - 5.f / 60.f, 0.01f) << "frame " << i;
        before = now;
    }
    // Another 180 such frames leave less than a millionth of the distance, so the copy is within a
    // point of the target though it never lands on it exactly.
    rig.Seconds(3.f);
    EXPECT_LT(glm::length(CopyRect().ScreenPosition() - kTarget), 1.f);
}

TEST_F(BeingAppleTest, IsCollectedOnceASecondContactDoesNothing) {
    apple->ActivateApple();
    rig.Seconds(0.5f);
    // Comes in the middle of the fall; starting over here would delay the copy or make a second
    // one.
    apple->ActivateApple();
    rig.TapWorld(AppleObject().GetTransform().Position());
    rig.Seconds(1.f);
    EXPECT_EQ(bar->ChildCount(), 2u) << "the target and one copy";
    // Adds up to about 21.53 s since the first contact: 0.5, two frames for the tap, 1 and 20.
    // That is just short of the 21.65 s at which the apple goes; the 0.2 s below carries it past.
    rig.Seconds(20.f);
    EXPECT_TRUE(AppleObject().ActiveSelf()) << "it stays 1 + 0.65 + 20 s";
    rig.Seconds(0.2f);
    EXPECT_FALSE(AppleObject().ActiveSelf());
    EXPECT_EQ(bar->ChildCount(), 1u) << "the copy went with it";
    apple->ActivateApple();
    rig.Frames();
    EXPECT_EQ(bar->ChildCount(), 1u);
}

TEST_F(BeingAppleTest, WithoutABarTheAppleStillDropsAndLogs) {
    apple->barParent = {};
    // Clears what was logged before, so the line found below was written by this drop.
    eng::logging::Capture().Clear();
    apple->ActivateApple();
    rig.Seconds(1.1f);
    EXPECT_FALSE(apple->clone.Resolve());
    EXPECT_FALSE(AppleObject().GetComponent<eng::SpriteRenderer>()->Enabled());
    bool logged = false;
    for (const std::string& line : eng::logging::Capture().Lines())
        logged = logged || line.find("BeingApple") != std::string::npos;
    EXPECT_TRUE(logged);
}

// --- The relaxing showcase -----------------------------------------------------------------------

class ShowcaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Scene& s = *rig.scene;
        eng::GameObject& canvas = eng::ui::CreateCanvas(s, "Canvas");
        background = &eng::ui::CreateUiObject(s, "BottomPanel", &canvas);
        home = &eng::ui::CreateUiObject(s, "HomeButton", &canvas);
        showcaseObject = &eng::ui::CreateUiObject(s, "Showcase", &canvas);
        // Kept off while the timings and objects are filled in, because the bounces are set going
        // when the showcase is switched on.
        showcaseObject->SetActive(false);
        showcase = &showcaseObject->AddComponent<trove::relaxingLevelObjBounceScript>();
        showcase->delayInBetween = 0.2f;
        showcase->durationOfEach = 0.5f;
        showcase->backGroundPanel = background;
        showcase->HomeBtn = home;
        for (int i = 0; i < 4; ++i) {
            eng::GameObject& o = eng::ui::CreateUiObject(s, "Featured" + std::to_string(i), showcaseObject);
            // Spaced out sideways with a height of 0, so a height above 0 means that the object
            // has started its bounce.
            eng::ui::RectOf(o).anchoredPosition = {200.f * static_cast<float>(i), 0.f};
            showcase->objects.emplace_back(&o);
        }
        rig.Frames();
    }
    float Height(size_t i) { return eng::ui::RectOf(*showcase->objects[i].Resolve()).anchoredPosition.y; }

    Rig rig;
    eng::GameObject* background = nullptr;
    eng::GameObject* home = nullptr;
    eng::GameObject* showcaseObject = nullptr;
    trove::relaxingLevelObjBounceScript* showcase = nullptr;
};

TEST_F(ShowcaseTest, FourObjectsStartBouncingAtPointTwoPointFourPointSixAndPointEight) {
    showcaseObject->SetActive(true);
    // Checked before a frame has run: the switch-on itself hides the panel and the home button.
    EXPECT_FALSE(background->ActiveSelf());
    EXPECT_FALSE(home->ActiveSelf());
    // -1 marks an object that has not left the ground yet, so just its first rise is recorded.
    std::vector<float> started(4, -1.f), peak(4, 0.f);
    // 150 frames are 2.5 s, which leaves the last object, starting at 0.8 s, ample time to come
    // back down.
    for (int frame = 1; frame <= 150; ++frame) {
        rig.Frames();
        for (size_t i = 0; i < 4; ++i) {
            if (started[i] < 0.f && Height(i) > 0.f) started[i] = static_cast<float>(frame) / 60.f;
            peak[i] = std::max(peak[i], Height(i));
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        // Object 0 is due at 0.2 s and object 3 at 0.8 s. The margin of a frame and a half allows
        // for the rise being seen at the end of a frame.
        EXPECT_NEAR(started[i], 0.2f * static_cast<float>(i + 1), 1.5f / 60.f) << "object " << i;
        EXPECT_NEAR(peak[i], trove::relaxingLevelObjBounceScript::kBounceHeight, 0.5f) << "object " << i;
        EXPECT_NEAR(Height(i), 0.f, 1e-3f) << "object " << i << " came back down";
    }
    // The running delay ends one step past the last start: 0.8 + 0.2 = 1.0.
    EXPECT_NEAR(showcase->tempDelay, 1.f, 1e-5f);
}

TEST_F(ShowcaseTest, CloseMeSwitchesItOffHalfASecondAfterTheDelay) {
    showcaseObject->SetActive(true);
    showcase->closeMe(6.5f);
    // Closing is due at 6.5 + 0.5 = 7.0 s; the two checks sit close on either side of it, at 6.9 s
    // and 7.05 s.
    rig.Seconds(6.9f);
    EXPECT_TRUE(showcaseObject->ActiveSelf());
    EXPECT_FALSE(home->ActiveSelf());
    rig.Seconds(0.15f);
    EXPECT_FALSE(showcaseObject->ActiveSelf());
    EXPECT_TRUE(background->ActiveSelf());
    EXPECT_TRUE(home->ActiveSelf());
}

}  // namespace

// --- In the real gameplay scene ------------------------------------------------------------------

class InLevelRewardsTest : public level_run::LevelRunTest {
  protected:
    // Looks the chest up by its path under the current level and gives null when either part is
    // missing, so tests assert on the result before using it.
    eng::GameObject* Chest() {
        eng::GameObject* spot = Holder()->GetGameObject().Find("Extras/TreasureBox 1");
        return spot ? spot->Find("Chest") : nullptr;
    }
    // A finger on the screen point of `world`, with the camera first put over it.
    void TapAt(glm::vec2 world) {
        eng::TouchCamera* camera = Run().TouchCam();
        ASSERT_NE(camera, nullptr);
        camera->GetTransform().SetPosition(world);
        // The camera gets a frame to settle before the world point is turned into a screen point;
        // a point worked out before the move would miss.
        Frame();
        const glm::vec2 at = run->engine->World().MainCamera()->WorldToScreen(world);
        run->engine->GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 1, at});
        Frame();
        run->engine->GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 1, at});
        Frame();
    }
    eng::GameObject* RewardPanel() {
        return run->Find("LevelHudCanvas/SafeArea/OfferPanels/TreasureRewardPanel");
    }
};

TEST_F(InLevelRewardsTest, TheFirstLevelsBoxShowsAfterTheCompassTutorialAndATapOpensItsPanel) {
    // A fatal assertion inside a helper ends just the helper; this wrapper makes it end the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    eng::GameObject* chest = Chest();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->ActiveInHierarchy());
    ASSERT_NE(RewardPanel(), nullptr);
    EXPECT_FALSE(RewardPanel()->ActiveInHierarchy());
    TapAt(chest->GetTransform().Position());
    EXPECT_TRUE(RewardPanel()->ActiveInHierarchy());
    auto* manager = trove::InGameRewardedItemsManager::Current(*run->engine);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->iconSprites.size(), 3u);
}

TEST_F(InLevelRewardsTest, TheChestTutorialShowsTheLevelsBoxTheMomentItStarts) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    eng::GameObject* chest = Chest();
    ASSERT_NE(chest, nullptr);
    // Together with the flag reset below, puts a level that is already running back to the state
    // before the tutorial, with its box hidden.
    chest->SetActive(false);
    store.SetInt("CompassTutorialPlayed", 0);
    // The chest tutorial belongs to level number 0, whichever level the order puts there.
    trove::GameData::instance->SetLevelNumber(0);
    // Writes the count directly, so the tutorial check runs without 55 finds being played.
    Run().totalHiddenObjectsFound = 55;
    Run().SetPowerupTutorialOnItemCollection();
    Frame();
    EXPECT_TRUE(chest->ActiveSelf());
}

TEST_F(InLevelRewardsTest, ARelaxingLevelCompletesWithItsShowcase) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(UntilPlaying());
    trove::SimpleLevels_LevelManager::Instance->SetlevelByCountSimple(5);  // Room
    // The level changes over several frames, during which there may be no holder at all; the wait
    // is capped at 600 frames so a failed change cannot hang the test.
    for (int i = 0; i < 600 && (!Holder() || Holder()->GetGameObject().Name() != "Room"); ++i) Frame();
    ASSERT_NE(Holder(), nullptr);
    UntilPlaying();
    ASSERT_TRUE(Holder()->isRelaxingLevel) << Holder()->GetGameObject().Name();
    // The argument makes the search take in inactive objects, which it needs because the showcase
    // is off until the level is done.
    auto* showcase =
        Holder()->GetGameObject().GetComponentInChildren<trove::relaxingLevelObjBounceScript>(true);
    ASSERT_NE(showcase, nullptr);
    EXPECT_FALSE(showcase->GetGameObject().ActiveSelf());
    EXPECT_FALSE(showcase->objects.empty());
    // The last find ends play at once; the showcase follows when the area's wait is over.
    for (int guard = 0; !showcase->GetGameObject().ActiveSelf() && guard < 6000; ++guard) {
        // With nothing left to find, frames just pass until the wait is over and either more
        // objects or the showcase appear.
        if (Remaining().empty())
            Frame();
        else
            FindNext();
    }
    ASSERT_EQ(Run().gameStatus, trove::GameStatus::NEXT);
    ASSERT_TRUE(Remaining().empty());
    Frame();
    EXPECT_TRUE(showcase->GetGameObject().ActiveSelf());
    eng::GameObject* home = trove::UIManagerTrove::instance->HomeBtnInGP.Resolve();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->ActiveSelf());
    // One frame and 6.8 s in, the showcase must still be up; the next 0.3 s takes it past the 7 s
    // mark, where it closes and gives the home button back.
    Seconds(6.8f);
    EXPECT_TRUE(showcase->GetGameObject().ActiveSelf());
    Seconds(0.3f);
    EXPECT_FALSE(showcase->GetGameObject().ActiveSelf());
    EXPECT_TRUE(home->ActiveSelf());
    EXPECT_EQ(Int("Level" + std::to_string(trove::GameData::instance->GetLevelNumber()) + "Completed"), 1);
}
