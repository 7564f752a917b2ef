/*
 * Plays the two power-ups of a level, the compass and the magnifier, through their HUD buttons.
 * PlayWith saves the counts and enters a level; the cases then click, step frames and read back
 * the saved counts, the HUD, the camera and the run's target. A start spends one saved item and
 * holds both buttons off until the power-up is done: the compass after its countdown and fade, the
 * magnifier once its target is found. With a count of zero a click opens the offer panel instead,
 * which pauses the game by setting the time scale to 0. PlayWith has to come first, since the
 * helpers go through TimerCompass::instance.
 */
#include "LevelRunTestUtil.h"

#include "engine/Affine.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/GameData.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/play/RewardedOfferPanel.h"
#include "game/play/TimerCompass.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace level_run {
namespace {

using trove::PlayerPrefKeys;
using trove::TimerCompass;

const std::string kHud = "LevelHudCanvas/SafeArea/LevelHud/";

class PowerUpTest : public LevelRunTest {
  protected:
    void TearDown() override {
        // The ads layer is static and outlives a test. The one set in the rewarded test holds
        // references to that test's local vectors, so it has to go before another test can call
        // it.
        trove::LevelManagerTrove::adsLayer = {};
        LevelRunTest::TearDown();
    }
    // Into a level with these power-ups saved, ready to play.
    void PlayWith(int compasses, int magnifiers) {
        // The counts are stored before the level starts, so the HUD already finds them when it
        // first draws the badges.
        store.SetInt(PlayerPrefKeys::compass, compasses);
        store.SetInt(PlayerPrefKeys::magnifier, magnifiers);
        Play();
        UntilPlaying();
        // A failed ASSERT leaves only this helper. The calling test would run on and dereference
        // the null instance in Compass().
        ASSERT_NE(TimerCompass::instance, nullptr);
    }
    TimerCompass& Compass() { return *TimerCompass::instance; }
    eng::ui::Button* CompassButton() { return run->Get<eng::ui::Button>(kHud + "CompassButton"); }
    eng::ui::Button* MagnifierButton() { return run->Get<eng::ui::Button>(kHud + "MagnifierButton"); }
    eng::GameObject* Object(const std::string& path) { return run->Find(path); }
    // A path that is not found counts as not active, and so does an object whose parent is
    // switched off.
    bool Active(const std::string& path) {
        eng::GameObject* o = Object(path);
        return o && o->ActiveInHierarchy();
    }
    eng::ui::Image& Needle() { return *Compass().compassImage.Resolve(); }
    eng::GameObject* Circle() { return Holder()->MagnifyingCircle.Resolve(); }
    eng::Camera& Camera() { return *run->engine->World().MainCamera(); }
    // Whether a wheel notch over the middle of the screen changes the zoom (in, or out when the
    // view is already as close as it may come).
    bool WheelZooms() {
        // Measured once, so both notches are compared with the same starting zoom. At the closest
        // zoom the notch in changes nothing and the notch out gives the answer; false means that
        // neither had an effect. A true result leaves the zoom changed.
        const float before = Camera().orthographicSize;
        const glm::vec2 at = Camera().ScreenSize() * 0.5f;
        for (const float delta : {1.f, -1.f}) {
            // The event only waits in the queue until the next frame handles it, so the size is
            // read after Frame().
            run->engine->GetInput().Push(eng::WheelEvent{at, delta});
            Frame();
            if (std::abs(Camera().orthographicSize - before) > 1e-4f) return true;
        }
        return false;
    }

    // The angle between where the needle's tip points on screen and the target's screen point.
    float NeedleError(const eng::GameObject& target) {
        eng::ui::RectTransform& rect = *Needle().GetRectTransform();
        const glm::vec2 from = rect.ScreenPosition();
        // ApplyVector turns and scales without moving, which is what a direction needs. Local (0,
        // 1) is the way the needle's tip points when it is not rotated.
        const glm::vec2 tip = glm::normalize(rect.LocalToScreen().ApplyVector({0.f, 1.f}));
        // The target must not lie exactly under the needle's own screen point. A zero vector
        // normalises to NaN, and the comparison in the test would then fail.
        const glm::vec2 to = glm::normalize(Camera().WorldToScreen(target.GetTransform().Position()) - from);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
        // Clamped, 1.0000001 becomes 1 and the error 0 degrees.
        return std::acos(std::clamp(glm::dot(tip, to), -1.f, 1.f)) * 180.f / 3.14159265f;
    }
};

TEST_F(PowerUpTest, TheCompassCountsDownInWholeSecondsAndSpendsOne) {
    PlayWith(2, 1);
    EXPECT_EQ(Text(kHud + "CompassButton/CountBadge/Count"), "2");
    ASSERT_NE(CompassButton(), nullptr);
    CompassButton()->Click();
    // The compass is spent and saved on the click itself, before any frame has run.
    EXPECT_EQ(Int(PlayerPrefKeys::compass), 1);
    EXPECT_EQ(Text(kHud + "CompassButton/CountBadge/Count"), "1");
    EXPECT_EQ(Text(kHud + "Compass/CompassCountdown/SecondsBG/Seconds"), "30");
    EXPECT_TRUE(Active(kHud + "Compass/Needle"));
    EXPECT_TRUE(Active("CompassMarker"));
    std::vector<std::string> seen;
    // Each pass takes one second: one frame, the reading, then the other 59 frames. The first
    // reading comes with about 29.98 seconds left and must show 29, the last with about 0.98 left
    // and must show 0, so the label rounds down.
    for (int s = 0; s < 30; ++s) {
        Frame();
        seen.push_back(Text(kHud + "Compass/CompassCountdown/SecondsBG/Seconds"));
        EXPECT_EQ(Text(kHud + "Compass/CompassCountdown/ButtonSeconds/Seconds"), seen.back());
        Seconds(1.f - 1.f / 60.f);
    }
    const std::vector<std::string> expected{"29", "28", "27", "26", "25", "24", "23", "22", "21", "20",
                                            "19", "18", "17", "16", "15", "14", "13", "12", "11", "10",
                                            "9",  "8",  "7",  "6",  "5",  "4",  "3",  "2",  "1",  "0"};
    EXPECT_EQ(seen, expected);
}

TEST_F(PowerUpTest, TheNeedlePointsAtItsTargetWhereverTheCameraIs) {
    PlayWith(1, 0);
    CompassButton()->Click();
    // The needle and the marker are read after one frame, which gives the compass its update with
    // the new target.
    Frame();
    eng::GameObject* target = Compass().targetObject.Resolve();
    ASSERT_NE(target, nullptr);
    EXPECT_LT(NeedleError(*target), 0.5f);
    EXPECT_EQ(Object("CompassMarker")->GetTransform().Position(), target->GetTransform().Position());
    // Pan the view about: the needle follows on the next frame.
    for (const glm::vec2 offset : {glm::vec2{4.f, 0.f}, glm::vec2{-3.f, 2.f}, glm::vec2{0.f, -5.f}}) {
        // The needle stays on the HUD while the target moves across the screen, so each offset
        // asks for another angle. The error is measured with the camera as it stands after the
        // frame.
        Camera().GetTransform().SetPosition(target->GetTransform().Position() + offset);
        Frame();
        EXPECT_LT(NeedleError(*target), 0.5f) << offset.x << "," << offset.y;
    }
}

TEST_F(PowerUpTest, AFoundTargetIsReplacedWithinOneFrameAndTheCountdownGoesOn) {
    PlayWith(1, 0);
    CompassButton()->Click();
    Seconds(0.5f);
    eng::GameObject* first = Compass().targetObject.Resolve();
    ASSERT_NE(first, nullptr);
    // Kept to show that a change of target does not wind the countdown back. After a restart the
    // time left would be above this value again.
    const float left = Compass().timerRemaining;
    // Reports the target as found directly to the run, without a tap on the object.
    Run().OnPickItemLM(*first);
    Frame();
    eng::GameObject* next = Compass().targetObject.Resolve();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    // Held in one local, so that begin() and end() below belong to the same list.
    auto remaining = Remaining();
    EXPECT_NE(std::find(remaining.begin(), remaining.end(), next), remaining.end());
    EXPECT_EQ(Object("CompassMarker")->GetTransform().Position(), next->GetTransform().Position());
    EXPECT_LT(NeedleError(*next), 0.5f);
    EXPECT_TRUE(Compass().timerRunning);
    EXPECT_LT(Compass().timerRemaining, left);
}

TEST_F(PowerUpTest, AtZeroTheNeedleFadesForASecondThenBothButtonsComeBack) {
    PlayWith(1, 1);
    CompassButton()->Click();
    EXPECT_FALSE(CompassButton()->interactable);
    EXPECT_FALSE(MagnifierButton()->interactable);
    // 30 seconds are the whole countdown. The extra frame makes sure that it has passed zero,
    // whatever rounding the summed frame times bring.
    Seconds(30.f);
    Frame();
    ASSERT_FALSE(Compass().timerRunning);
    Seconds(0.5f);
    // Half way through a fade of one second. The tolerance of 0.05 is worth three frames.
    EXPECT_NEAR(Needle().color.a, 0.5f, 0.05f);
    EXPECT_TRUE(Active(kHud + "Compass/Needle"));
    // The countdown is over but the fade still counts as running, so the buttons must not come
    // back yet.
    EXPECT_FALSE(CompassButton()->interactable);
    // Brings the fade to 1.1 seconds, just past its end.
    Seconds(0.6f);
    EXPECT_FALSE(Active(kHud + "Compass/Needle"));
    EXPECT_FALSE(Active(kHud + "Compass/CompassCountdown"));
    EXPECT_FALSE(Active("CompassMarker"));
    EXPECT_TRUE(CompassButton()->interactable);
    EXPECT_TRUE(MagnifierButton()->interactable);
    // The last compass is gone: the plus badge shows and the next press opens the offer panel.
    EXPECT_FALSE(Active(kHud + "CompassButton/CountBadge"));
    EXPECT_TRUE(Active(kHud + "CompassButton/PlusBadge"));
    // A second run starts at full strength again.
    store.SetInt(PlayerPrefKeys::compass, 1);
    // The fade left the needle transparent, so a new start has to restore its alpha. The click
    // goes by the stored count: nothing has redrawn the badges since the test put one compass
    // back.
    CompassButton()->Click();
    EXPECT_FLOAT_EQ(Needle().color.a, 1.f);
    EXPECT_EQ(Text(kHud + "Compass/CompassCountdown/SecondsBG/Seconds"), "30");
}

TEST_F(PowerUpTest, TheMagnifierCentresItsTargetAndTheCircleGoesWhenItIsFound) {
    PlayWith(0, 1);
    MagnifierButton()->Click();
    // The run holds the magnifier's target from the click until it is found. This handle is what
    // tells whether a magnifier is in use.
    eng::GameObject* target = Run().MagnifObj.Resolve();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Int(PlayerPrefKeys::magnifier), 0);
    ASSERT_NE(Circle(), nullptr);
    EXPECT_TRUE(Circle()->ActiveSelf());
    EXPECT_EQ(Circle()->GetTransform().Position(), target->GetTransform().Position());
    EXPECT_FALSE(CompassButton()->interactable);
    EXPECT_FALSE(MagnifierButton()->interactable);
    // Long enough for the camera's flight to the target. The touch camera must be enabled again by
    // then, which is checked below.
    Seconds(2.2f);
    const glm::vec2 centre = Camera().WorldToScreen(target->GetTransform().Position());
    const glm::vec2 screen = Camera().ScreenSize();
    // Centred unless the area's edge holds the view back: then as near as the edge allows.
    EXPECT_TRUE(Camera().ViewRect().Contains(target->GetTransform().Position()));
    // The view has to stay inside the touch camera's boundary, with a thousandth of a unit allowed
    // for rounding.
    const eng::RectF view = Camera().ViewRect(), box = Run().TouchCam()->boundary;
    EXPECT_GE(view.x, box.x - 1e-3f);
    EXPECT_GE(view.y, box.y - 1e-3f);
    EXPECT_LE(view.x + view.w, box.x + box.w + 1e-3f);
    EXPECT_LE(view.y + view.h, box.y + box.h + 1e-3f);
    // The boundary may keep the target off the middle, so up to a quarter of the screen height is
    // accepted: 270 pixels on a screen 1080 high.
    EXPECT_LT(glm::length(centre - screen * 0.5f), screen.y * 0.25f);
    EXPECT_TRUE(Run().TouchCam()->Enabled());

    Run().OnPickItemLM(*target);
    // The circle and the buttons are checked one frame after the find, not straight after the
    // call.
    Frame();
    EXPECT_FALSE(Circle()->ActiveSelf());
    EXPECT_EQ(Run().MagnifObj.Resolve(), nullptr);
    EXPECT_TRUE(CompassButton()->interactable);
    EXPECT_TRUE(MagnifierButton()->interactable);
    EXPECT_TRUE(Active(kHud + "MagnifierButton/PlusBadge"));
}

// Picks which power-up is in use in the parameterised tests below; each of them runs once for
// either value.
enum class Running { Compass, Magnifier };

class TapWhileRunning : public PowerUpTest, public ::testing::WithParamInterface<Running> {};

TEST_P(TapWhileRunning, DoesNothing) {
    // Three of each, so a tap cannot be turned down merely because the count has run out.
    PlayWith(3, 3);
    (GetParam() == Running::Compass ? CompassButton() : MagnifierButton())->Click();
    // Taken after the first click, so the item that click spent is already in it and any further
    // spending shows as a difference.
    const auto before = Saved();
    eng::GameObject* target = Compass().targetObject.Resolve();
    eng::GameObject* magnified = Run().MagnifObj.Resolve();
    for (int i = 0; i < 3; ++i) {
        CompassButton()->Click();
        MagnifierButton()->Click();
        // Straight calls too, as other screens make them.
        Compass().StartCompass();
        Compass().StartMagnifier();
        Frame();
    }
    EXPECT_EQ(Saved(), before);
    // Holds for both parameters: a running magnifier keeps its target, and a running compass does
    // not let one be set.
    EXPECT_EQ(Run().MagnifObj.Resolve(), magnified);
    if (GetParam() == Running::Compass) {
        EXPECT_EQ(Compass().targetObject.Resolve(), target);
        EXPECT_FALSE(Circle()->ActiveSelf());
    } else {
        EXPECT_FALSE(Compass().timerRunning);
        EXPECT_FALSE(Active(kHud + "Compass/Needle"));
    }
}

class LeaveWhileRunning : public PowerUpTest, public ::testing::WithParamInterface<Running> {};

TEST_P(LeaveWhileRunning, StopsThePowerUpAndRestoresTheButtons) {
    PlayWith(1, 1);
    (GetParam() == Running::Compass ? CompassButton() : MagnifierButton())->Click();
    // Leaves the compass in mid-countdown and the magnifier past its flight, still waiting for its
    // target to be found.
    Seconds(3.f);
    ASSERT_FALSE(CompassButton()->interactable);
    trove::UIManagerTrove::instance->BackToHome();
    Frame();
    EXPECT_FALSE(Compass().timerRunning);
    EXPECT_FALSE(Active("CompassMarker"));
    // ActiveSelf asks for the object's own switch. ActiveInHierarchy would be false under a hidden
    // parent as well, and would not show that the power-up put its parts away.
    EXPECT_FALSE(Compass().compassImage.Resolve()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Compass().TextBG.Resolve()->ActiveSelf());
    // The countdown is wound back to its full length, ready for the next start. With the magnifier
    // it was never started, so the same check holds.
    EXPECT_FLOAT_EQ(Compass().timerRemaining, Compass().timerDuration);
    EXPECT_TRUE(CompassButton()->interactable);
    EXPECT_TRUE(MagnifierButton()->interactable);
    EXPECT_TRUE(Run().TouchCam()->wheelZoom);
}

class WheelWhileRunning : public PowerUpTest, public ::testing::WithParamInterface<Running> {};

TEST_P(WheelWhileRunning, IsOffOnlyUntilThePowerUpIsDone) {
    PlayWith(1, 1);
    // Shows first that the wheel works in this level. Without that, a view that does not zoom
    // later on would prove nothing.
    ASSERT_TRUE(WheelZooms());
    (GetParam() == Running::Compass ? CompassButton() : MagnifierButton())->Click();
    // Past the magnifier's flight, so the camera takes input again.
    Seconds(2.5f);
    // Rules out the other reason for a dead wheel: the camera takes input again, so it is the
    // power-up that holds the zoom.
    ASSERT_TRUE(Run().TouchCam()->Enabled());
    EXPECT_FALSE(WheelZooms());
    if (GetParam() == Running::Compass) {
        // With the 2.5 seconds above this makes 31.5, past the 30 of the countdown and the one of
        // the fade.
        Seconds(29.f);
        ASSERT_FALSE(Active(kHud + "Compass/Needle"));
    } else {
        ASSERT_NE(Run().MagnifObj.Resolve(), nullptr);
        Run().OnPickItemLM(*Run().MagnifObj.Resolve());
        Frame();
    }
    EXPECT_TRUE(WheelZooms());
}

INSTANTIATE_TEST_SUITE_P(PowerUps, WheelWhileRunning, ::testing::Values(Running::Compass, Running::Magnifier),
                         [](const auto& info) {
                             // Becomes the end of the test's name, so a failure says which
                             // power-up it was. GoogleTest accepts only letters, digits and
                             // underscores here, and the names must differ within a suite.
                             return std::string(info.param == Running::Compass ? "Compass" : "Magnifier");
                         });

INSTANTIATE_TEST_SUITE_P(PowerUps, LeaveWhileRunning, ::testing::Values(Running::Compass, Running::Magnifier),
                         [](const auto& info) {
                             return std::string(info.param == Running::Compass ? "Compass" : "Magnifier");
                         });

INSTANTIATE_TEST_SUITE_P(PowerUps, TapWhileRunning, ::testing::Values(Running::Compass, Running::Magnifier),
                         [](const auto& info) {
                             return std::string(info.param == Running::Compass ? "Compass" : "Magnifier");
                         });

TEST_F(PowerUpTest, WithNoneLeftTheButtonsOpenTheOfferPanelAndSpendNothing) {
    PlayWith(0, 0);
    EXPECT_TRUE(Active(kHud + "CompassButton/PlusBadge"));
    EXPECT_FALSE(Active(kHud + "CompassButton/CountBadge"));
    for (eng::ui::Button* button : {CompassButton(), MagnifierButton()}) {
        // The click before leaves the game paused. Without this reset the second button would find
        // the time scale at 0 already, and its check would pass whatever the click did.
        run->engine->GetTime().SetTimeScale(1.f);
        button->Click();
        EXPECT_FLOAT_EQ(run->engine->GetTime().TimeScale(), 0.f);
        EXPECT_FALSE(Compass().timerRunning);
        EXPECT_EQ(Run().MagnifObj.Resolve(), nullptr);
    }
    EXPECT_EQ(Int(PlayerPrefKeys::compass), 0);
    EXPECT_EQ(Int(PlayerPrefKeys::magnifier), 0);
}

TEST_F(PowerUpTest, ThePlusBadgeOffersThatPowerUpForAVideo) {
    PlayWith(0, 0);
    using Control = eng::Handle<eng::GameObject> trove::RewardedOfferPanel::*;
    // Pointers to members name the reward control that belongs to each button, so one loop body
    // can check both.
    const std::pair<const char*, Control> cases[] = {
        {"CompassButton", &trove::RewardedOfferPanel::CompRewBtn},
        {"MagnifierButton", &trove::RewardedOfferPanel::MagnifRewBtn}};
    for (const auto& [button, control] : cases) {
        // The badge is a button of its own inside the power-up button, and it is clicked directly
        // here.
        auto* plus = run->Get<eng::ui::Button>(kHud + button + "/PlusBadge");
        ASSERT_NE(plus, nullptr) << button;
        run->engine->GetTime().SetTimeScale(1.f);
        plus->Click();
        trove::RewardedOfferPanel* offer = Compass().RewOffScript.Resolve();
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(offer->OfferPanel.Resolve()->ActiveInHierarchy()) << button;
        EXPECT_TRUE((offer->*control).Resolve()->ActiveSelf()) << button;
        EXPECT_FLOAT_EQ(run->engine->GetTime().TimeScale(), 0.f);
        // Closed again so that the second badge has to open the panel itself.
        offer->CloseOfferPanel();
    }
    // Looking at an offer must not grant anything; both counts are still zero.
    EXPECT_EQ(Int(PlayerPrefKeys::compass), 0);
    EXPECT_EQ(Int(PlayerPrefKeys::magnifier), 0);
}

TEST_F(PowerUpTest, WithNothingLeftToFindThePowerUpsUseTheFallbackOrKeepTheirCount) {
    PlayWith(2, 2);
    // Empties the run's list of objects left to find, which is where a power-up would otherwise
    // get its target.
    Run().activeHiddenObjectList.clear();
    // Without a fallback object: no crash, nothing spent, the buttons stay usable.
    CompassButton()->Click();
    MagnifierButton()->Click();
    Frame();
    EXPECT_EQ(Int(PlayerPrefKeys::compass), 2);
    EXPECT_EQ(Int(PlayerPrefKeys::magnifier), 2);
    EXPECT_TRUE(CompassButton()->interactable);
    EXPECT_FALSE(Compass().timerRunning);

    // With one, both power-ups show it.
    auto* fallback = Holder()->HiddenObjectList.back().Resolve()->GetComponent<trove::Env_ObjectToFind>();
    // awain is the object the run hands out when its list is empty. It is taken from the holder's
    // list, which the clearing above did not touch.
    Run().awain = trove::Env_ObjectToFind::HandleTo(*fallback);
    CompassButton()->Click();
    Frame();
    EXPECT_EQ(Compass().targetObject.Resolve(), &fallback->GetGameObject());
    EXPECT_EQ(Int(PlayerPrefKeys::compass), 1);
    // A running compass keeps the magnifier's button off, so it has to be stopped before the next
    // click can count. StopCompass frees the button at once, without waiting for the fade.
    Compass().StopCompass();
    MagnifierButton()->Click();
    EXPECT_EQ(Run().MagnifObj.Resolve(), &fallback->GetGameObject());
    EXPECT_EQ(Int(PlayerPrefKeys::magnifier), 1);
}

// One rewarded video: the mode it is watched in, which power-up it pays for, and whether it should
// move the ad timer.
struct RewardCase {
    trove::GameMode mode;
    bool compass;
    bool marksAdTimer;
};

class RewardedPowerUp : public PowerUpTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedPowerUp, APaidVideoAddsOneSavedAtOnceAndMarksTheAdTimerInRegularLevels) {
    const RewardCase& c = GetParam();
    PlayWith(0, 0);
    // Set after the level has started, so what differs between the cases is the mode at the time
    // the video pays.
    trove::GameManager::instance->gamemode = c.mode;
    std::vector<std::string> placements;
    std::vector<std::string> rewards;
    // Stands in for the ad: it notes what it was asked for and pays before it returns. Everything
    // the reward does is therefore finished when the ShowRewarded call comes back, and no frame is
    // needed before the checks.
    trove::LevelManagerTrove::adsLayer.showRewarded = [&placements, &rewards](const std::string& placement,
                                                                              const std::string& reward,
                                                                              std::function<void()> paid) {
        placements.push_back(placement);
        rewards.push_back(reward);
        paid();
    };
    // A start value unlike the clock's, which is also moved on below. An untouched timer and one
    // set to the present time cannot be confused.
    trove::FirebaseManager::Time1ForAds = 5;
    run->platform.SetUtc(run->platform.NowUtc() + 100);
    trove::RewardedOfferPanel* offer = Compass().RewOffScript.Resolve();
    ASSERT_NE(offer, nullptr);
    // Opens the panel and pauses the game. The later checks that the panel closed and time runs
    // again mean something only from this state.
    c.compass ? offer->SetForCompass() : offer->SetForMagnif();
    ASSERT_FLOAT_EQ(run->engine->GetTime().TimeScale(), 0.f);
    c.compass ? Compass().ShowRewardedForCompass() : Compass().ShowRewardedFormagnifier();
    // The offer closes and the game goes on.
    EXPECT_FLOAT_EQ(run->engine->GetTime().TimeScale(), 1.f);
    EXPECT_FALSE(offer->OfferPanel.Resolve()->ActiveInHierarchy());
    EXPECT_EQ(placements, std::vector<std::string>{"Default"});
    EXPECT_EQ(rewards, std::vector<std::string>{c.compass ? "1 Compass" : "1 Magnifier"}) << "told on the ad";
    // Exactly one is added, and only to the kind that was asked for: the next check wants the
    // other count still at zero.
    EXPECT_EQ(Int(c.compass ? PlayerPrefKeys::compass : PlayerPrefKeys::magnifier), 1);
    EXPECT_EQ(Int(c.compass ? PlayerPrefKeys::magnifier : PlayerPrefKeys::compass), 0);
    const std::string button = c.compass ? "CompassButton" : "MagnifierButton";
    EXPECT_TRUE(Active(kHud + button + "/CountBadge"));
    EXPECT_FALSE(Active(kHud + button + "/PlusBadge"));
    EXPECT_EQ(Text(kHud + button + "/CountBadge/Count"), "1");
    if (c.marksAdTimer)
        EXPECT_EQ(trove::FirebaseManager::Time1ForAds, run->platform.NowUtc());
    else
        EXPECT_EQ(trove::FirebaseManager::Time1ForAds, 5);
}

// Each power-up is tried once in a regular level, where the ad timer is marked, and once in
// another mode, where it must stay as it was.
INSTANTIATE_TEST_SUITE_P(Modes, RewardedPowerUp,
                         ::testing::Values(RewardCase{trove::GameMode::Regular, true, true},
                                           RewardCase{trove::GameMode::Regular, false, true},
                                           RewardCase{trove::GameMode::Ch_Hard, true, false},
                                           RewardCase{trove::GameMode::CH_Special, false, false}));

TEST_F(PowerUpTest, WithoutAnAdsLayerNoVideoIsShownAndNothingIsPaid) {
    PlayWith(0, 0);
    // No ads layer is set in this test, so both calls must find that there is nothing to show and
    // return with the saved state unchanged.
    const auto before = Saved();
    Compass().ShowRewardedForCompass();
    Compass().ShowRewardedFormagnifier();
    EXPECT_EQ(Saved(), before);
}

TEST_F(PowerUpTest, AGrantMadeElsewhereRedrawsTheBadges) {
    PlayWith(0, 0);
    store.SetInt(PlayerPrefKeys::compass, 4);
    store.SetInt(PlayerPrefKeys::magnifier, 2);
    // Writing to the store does not redraw by itself. No frame runs between this call and the
    // checks, so it is updateUITexts that puts the stored counts on the badges.
    Compass().updateUITexts();
    EXPECT_EQ(Text(kHud + "CompassButton/CountBadge/Count"), "4");
    EXPECT_EQ(Text(kHud + "MagnifierButton/CountBadge/Count"), "2");
    EXPECT_TRUE(Active(kHud + "CompassButton/CountBadge"));
    EXPECT_FALSE(Active(kHud + "MagnifierButton/PlusBadge"));
}

TEST_F(PowerUpTest, TheChestTutorialsGrantShowsOnTheBadgesAtOnce) {
    PlayWith(0, 0);
    // Both counts start at zero with the plus showing, so the count badges at the end can only
    // come from the tutorial's grant.
    ASSERT_TRUE(Active(kHud + "CompassButton/PlusBadge"));
    // Marks the compass tutorial as not yet done. The loop below waits for the tutorial itself to
    // set this key to 1.
    store.SetInt(PlayerPrefKeys::CompassTutorail, 0);
    // The chest tutorial belongs to level number 0, whichever level the order puts there.
    trove::GameData::instance->SetLevelNumber(0);
    Run().totalHiddenObjectsFound = 55;
    Run().SetPowerupTutorialOnItemCollection();
    // Until the compass tutorial sets the counts, then one frame more.
    for (int i = 0; i < 60 * 15 && Int(PlayerPrefKeys::CompassTutorail) != 1; ++i) Frame();
    // The wait is bounded at 900 frames, 15 seconds of play. If the tutorial did not get that far,
    // the counts would still be zero and the test would end here.
    ASSERT_EQ(Int(PlayerPrefKeys::compass), 2);
    ASSERT_EQ(Int(PlayerPrefKeys::magnifier), 1);
    // The badges get one frame to follow the grant. The test itself never calls updateUITexts, so
    // the redraw has to come from the game.
    Frame();
    const std::pair<const char*, const char*> badges[] = {{"CompassButton", "2"}, {"MagnifierButton", "1"}};
    for (const auto& [button, count] : badges) {
        EXPECT_TRUE(Active(kHud + button + "/CountBadge")) << button;
        EXPECT_EQ(Text(kHud + button + "/CountBadge/Count"), count) << button;
        EXPECT_FALSE(Active(kHud + button + "/PlusBadge")) << button;
    }
}

}  // namespace
}  // namespace level_run
