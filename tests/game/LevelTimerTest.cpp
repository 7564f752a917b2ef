/*
 * Runs the level countdown in a small scene and checks its clock text, the bar's fill and colour,
 * the time-out event and the timer power-up. TimerRig builds the scene, puts the game in the play
 * state and steps frames of 1/60 s, so tests express time as frame counts. A test passes the bar
 * and the text to StartTimer, steps frames, then reads the widgets, the timer's fields and the
 * saved settings. The text and colour rules are static functions, so they are also checked without
 * a running countdown.
 */
#include "TestEngine.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/play/TimerManager.h"
#include "game/play/inAppPanelManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using trove::GameState;
using trove::PlayerPrefKeys;
using trove::TimerManager;

constexpr float kFrame = 1.f / 60.f;

// A level timer in a scene of its own, with a game manager past the first-level tutorial, a bar,
// a clock text and the timer button's badges.
struct TimerRig {
    // Owns the engine and so the scene. The raw pointers below point into that scene and must not
    // be used after the rig is gone.
    testing_support::TestEngine t;
    TimerManager* timer = nullptr;
    trove::GameManager* gm = nullptr;
    eng::ui::Image* fill = nullptr;
    eng::ui::Text* text = nullptr;
    eng::GameObject* button = nullptr;
    eng::GameObject* countBadge = nullptr;
    eng::GameObject* plusBadge = nullptr;
    eng::ui::Text* countText = nullptr;

    // With the default -1 the timer key stays unset, so a test can see the manager create it.
    // Passing 0 saves a real zero.
    explicit TimerRig(int timers = -1) {
        t.settings.SetInt("TutorialPlayed", 1);
        if (timers >= 0) t.settings.SetInt(PlayerPrefKeys::timer, timers);
        t.Load("Timed", [this](eng::Scene& s) {
            gm = &s.CreateObject("GameManager").AddComponent<trove::GameManager>();
            eng::GameObject& canvas = eng::ui::CreateCanvas(s, "Canvas", 0);
            fill = &s.CreateObject("Fill", &canvas).AddComponent<eng::ui::Image>();
            text = &s.CreateObject("Clock", &canvas).AddComponent<eng::ui::Text>();
            button = &s.CreateObject("TimerButton", &canvas);
            countBadge = &s.CreateObject("Count", button);
            plusBadge = &s.CreateObject("Plus", button);
            countText = &countBadge->AddComponent<eng::ui::Text>();
            // Starts off, so a later check that the button is on shows that the timer code
            // switched it.
            button->SetActive(false);
            s.CreateObject("PowerUpPanel").AddComponent<trove::inAppPanelManager>();
            timer = &s.CreateObject("Timer").AddComponent<TimerManager>();
            timer->TimerButton = button;
            timer->Notif_Timer_Count_Gp_BG = countBadge;
            timer->Notif_plus_BG = plusBadge;
            timer->Notif_Timer_Count_Gp_Txt = countText;
        });
        t.Frames(1);
        // Set after the first frame, so that nothing done during that frame can overwrite the play
        // state.
        gm->SetGamePlayState();
    }
    void Frames(int n) { t.Frames(n, kFrame); }
};

TEST(LevelTimer, StartsWithTheKeyOfTimersCreatedAndTheBarFull) {
    TimerRig r;
    EXPECT_EQ(TimerManager::instance, r.timer);
    EXPECT_TRUE(r.t.settings.HasKey(PlayerPrefKeys::timer));
    EXPECT_EQ(r.t.settings.GetInt(PlayerPrefKeys::timer, -1), 0);

    // A value other than full, so the 1 read after StartTimer must come from that call; no frame
    // runs in between.
    r.fill->fillAmount = 0.2f;
    r.timer->StartTimer(90.f, r.fill, r.text);
    EXPECT_TRUE(r.timer->timerRunning);
    EXPECT_FLOAT_EQ(r.timer->timerDuration, 90.f);
    EXPECT_FLOAT_EQ(r.fill->fillAmount, 1.f);
}

struct ClockCase {
    float total;
    int frames;
    std::string text;
};

class LevelTimerClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(LevelTimerClock, ReadsMinutesAndSecondsOrTwoDigitSeconds) {
    const ClockCase& c = GetParam();
    TimerRig r;
    r.timer->StartTimer(c.total, r.fill, r.text);
    r.Frames(c.frames);
    EXPECT_EQ(r.text->GetText(), c.text);
}

// Fractions are cut, not rounded: 90 s less one frame is 89.98 s and reads 01:29. The extra frame
// in some rows steps off a whole second, where rounding in the float sum could go either way.
// Minutes do not roll over into hours, hence 119:59.
INSTANTIATE_TEST_SUITE_P(Texts, LevelTimerClock,
                         ::testing::Values(ClockCase{90.f, 1, "01:29"},             // the first frame
                                           ClockCase{90.f, 60 * 25 - 30, "01:05"},  // 65.5 s left
                                           ClockCase{90.f, 60 * 30 + 1, "59"},      // below a minute
                                           ClockCase{90.f, 60 * 31 + 1, "58"},
                                           ClockCase{90.f, 60 * 85 + 1, "04"},  // two digits
                                           ClockCase{600.f, 1, "09:59"},
                                           ClockCase{3600.f * 2.f, 1, "119:59"}));

TEST(LevelTimer, ClockTextOfOddTimesNeverGoesNegative) {
    EXPECT_EQ(TimerManager::ClockText(0.f), "00");
    EXPECT_EQ(TimerManager::ClockText(-3.f), "00");
    EXPECT_EQ(TimerManager::ClockText(std::numeric_limits<float>::quiet_NaN()), "00");
    EXPECT_EQ(TimerManager::ClockText(60.f), "01:00");
    // Just under a minute still uses the short form and is cut to 59, not rounded up to 01:00.
    EXPECT_EQ(TimerManager::ClockText(59.999f), "59");
}

struct ColourCase {
    float share;  // of the duration left
    eng::Color colour;
};

class LevelTimerColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(LevelTimerColour, BlendsFromGreenThroughYellowToRed) {
    const ColourCase& c = GetParam();
    // The share is turned into seconds left of an 80 s duration: 0.75 asks for the colour at 60 s.
    const eng::Color got = TimerManager::FillColor(c.share * 80.f, 80.f);
    EXPECT_NEAR(got.r, c.colour.r, 1e-4f);
    EXPECT_NEAR(got.g, c.colour.g, 1e-4f);
    EXPECT_NEAR(got.b, c.colour.b, 1e-4f);
    EXPECT_FLOAT_EQ(got.a, 1.f);
}

// Green and blue parts of the middle colour, whose red is 1. About 0.922 and 0.016.
constexpr float kY = 235.f / 255.f, kYb = 4.f / 255.f;

// Two straight blends meet at half time. At 0.75 the colour is midway from green to the middle
// one, so red is 0.5 and green (0.922 + 1) / 2 = 0.961; at 0.25 it is midway to red.
INSTANTIATE_TEST_SUITE_P(Shares, LevelTimerColour,
                         ::testing::Values(ColourCase{1.f, {0.f, 1.f, 0.f, 1.f}},
                                           ColourCase{0.75f, {0.5f, (kY + 1.f) / 2.f, kYb / 2.f, 1.f}},
                                           ColourCase{0.5f, {1.f, kY, kYb, 1.f}},
                                           ColourCase{0.25f, {1.f, kY / 2.f, kYb / 2.f, 1.f}},
                                           ColourCase{0.f, {1.f, 0.f, 0.f, 1.f}},
                                           // A grant longer than the duration stays green.
                                           ColourCase{1.5f, {0.f, 1.f, 0.f, 1.f}}));

TEST(LevelTimer, TheRunningBarEmptiesAndTurnsFromGreenToRed) {
    TimerRig r;
    r.timer->StartTimer(60.f, r.fill, r.text);
    r.Frames(1);
    EXPECT_GT(r.fill->color.g, 0.99f);
    EXPECT_LT(r.fill->color.r, 0.01f);
    // With the frame already run this makes 1800 frames, or 30 of the 60 seconds.
    r.Frames(60 * 30 - 1);  // half time
    EXPECT_NEAR(r.fill->fillAmount, 0.5f, 1e-3f);
    EXPECT_NEAR(r.fill->color.r, 1.f, 1e-3f);
    EXPECT_NEAR(r.fill->color.g, kY, 2e-3f);
    r.Frames(60 * 29);  // one second left
    EXPECT_NEAR(r.fill->fillAmount, 1.f / 60.f, 1e-3f);
    EXPECT_NEAR(r.fill->color.r, 1.f, 1e-3f);
    // One second of 60 is a thirtieth of the lower half, so green is about 0.922 / 30 = 0.03.
    EXPECT_LT(r.fill->color.g, 0.1f);
}

TEST(LevelTimer, ATimeOutDuringPlayRaisesTheEventOnceAndKeepsTheLastText) {
    TimerRig r;
    int ended = 0;
    r.timer->OnTimerEnded.Add([&ended] { ++ended; });
    r.timer->StartTimer(2.f, r.fill, r.text);
    // 118 frames leave about 0.03 s, so the event must still be pending. The next ten frames cross
    // the end.
    r.Frames(60 * 2 - 2);
    EXPECT_EQ(ended, 0);
    const std::string last = r.text->GetText();
    r.Frames(10);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(r.timer->timerRunning);
    EXPECT_EQ(r.text->GetText(), last);
    r.Frames(120);
    EXPECT_EQ(ended, 1);
}

class LevelTimerOutsidePlay : public ::testing::TestWithParam<GameState> {};

TEST_P(LevelTimerOutsidePlay, ATimeOutStopsSilently) {
    TimerRig r;
    int ended = 0;
    r.timer->OnTimerEnded.Add([&ended] { ++ended; });
    r.timer->StartTimer(1.f, r.fill, r.text);
    // The state changes after the start, so the countdown itself begins normally. 90 frames are
    // 1.5 s, well past the 1 s total.
    r.gm->gamestate = GetParam();
    r.Frames(90);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(r.timer->timerRunning);
}

INSTANTIATE_TEST_SUITE_P(States, LevelTimerOutsidePlay,
                         ::testing::Values(GameState::MainMenu, GameState::GameOver,
                                           GameState::LevelComplete));

TEST(LevelTimer, ATimerPowerUpAddsItsSecondsAndFillsTheBar) {
    TimerRig r(2);
    r.timer->PwrUpTime_Add = 15.f;
    r.timer->StartTimer(60.f, r.fill, r.text);
    r.Frames(60 * 50);  // 10 s left
    ASSERT_NEAR(r.timer->timerRemaining, 10.f, 1e-3f);

    r.timer->AddTimer();
    EXPECT_NEAR(r.timer->timerRemaining, 25.f, 1e-3f);
    // The duration is reset to the new time left, 10 + 15 = 25, which is why the bar reads full
    // again.
    EXPECT_NEAR(r.timer->timerDuration, 25.f, 1e-3f);
    EXPECT_EQ(r.t.settings.GetInt(PlayerPrefKeys::timer, -1), 1);
    EXPECT_TRUE(r.button->ActiveSelf());
    EXPECT_EQ(r.countText->GetText(), "1");
    r.Frames(1);
    EXPECT_NEAR(r.fill->fillAmount, 1.f, 1e-3f);
    EXPECT_EQ(r.text->GetText(), "24");

    r.timer->AddTimer();
    EXPECT_EQ(r.t.settings.GetInt(PlayerPrefKeys::timer, -1), 0);
    // The last timer is spent, so the count badge gives way to the plus badge.
    EXPECT_FALSE(r.countBadge->ActiveSelf());
    EXPECT_TRUE(r.plusBadge->ActiveSelf());
}

TEST(LevelTimer, WithoutTimersTheButtonOpensTheOfferAndLeavesTheCountdown) {
    TimerRig r(0);
    r.timer->StartTimer(60.f, r.fill, r.text);
    r.Frames(60 * 10);
    const float left = r.timer->timerRemaining;
    r.timer->AddTimer();
    // The offer panel pauses the game while it is open.
    EXPECT_FLOAT_EQ(r.t->GetTime().TimeScale(), 0.f);
    // At time scale 0 these frames pass no game time, so the countdown must not move.
    r.Frames(60);
    EXPECT_FLOAT_EQ(r.timer->timerRemaining, left);
    EXPECT_FLOAT_EQ(r.timer->timerDuration, 60.f);
    EXPECT_EQ(r.t.settings.GetInt(PlayerPrefKeys::timer, -1), 0);
}

TEST(LevelTimer, ARewardedGrantReplacesTheTimeLeftAgainstTheOldDuration) {
    TimerRig r;
    r.timer->StartTimer(60.f, r.fill, r.text);
    r.Frames(60 * 61);
    ASSERT_FALSE(r.timer->timerRunning);
    r.timer->GrantTimeAndResume(20.f);
    EXPECT_TRUE(r.timer->timerRunning);
    // Unlike the power-up, a grant keeps the old duration, so 20 s shows as a third of the bar and
    // not as a full one.
    EXPECT_FLOAT_EQ(r.timer->timerDuration, 60.f);
    r.Frames(1);
    EXPECT_NEAR(r.fill->fillAmount, 20.f / 60.f, 1e-3f);
    EXPECT_EQ(r.text->GetText(), "19");
}

TEST(LevelTimer, StopAndFinishFreezeTheCountdownWhereItIs) {
    for (const bool finish : {false, true}) {
        TimerRig r;
        r.timer->StartTimer(30.f, r.fill, r.text);
        r.Frames(60);
        // The remaining time is read after the call, so the test covers only what later frames do
        // to it.
        finish ? r.timer->FinishTimer() : r.timer->StopTimer();
        const float left = r.timer->timerRemaining;
        const std::string text = r.text->GetText();
        r.Frames(120);
        EXPECT_FLOAT_EQ(r.timer->timerRemaining, left);
        EXPECT_EQ(r.text->GetText(), text);
    }
}

TEST(LevelTimer, ABadTotalRunsOutAtOnceWithoutDividingByZero) {
    // Zero would divide 0 by 0 when the bar is filled, and NaN compares false with every number,
    // so an ordinary "time is up" test could miss it.
    for (const float bad : {0.f, -5.f, std::numeric_limits<float>::quiet_NaN()}) {
        TimerRig r;
        int ended = 0;
        r.timer->OnTimerEnded.Add([&ended] { ++ended; });
        r.timer->StartTimer(bad, r.fill, r.text);
        r.Frames(2);
        EXPECT_FALSE(r.timer->timerRunning);
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(std::isnan(r.fill->fillAmount));
    }
}

TEST(LevelTimer, TheInstanceGoesWithItsScene) {
    {
        // The inner block destroys the rig and its scene before the instance is read again.
        TimerRig r;
        EXPECT_NE(TimerManager::instance, nullptr);
    }
    EXPECT_EQ(TimerManager::instance, nullptr);
}

}  // namespace
