/*
 * Drives the HUD scene through the ways a level can end and checks the game state, the saved
 * attempt count, the dialogs and the two sliding bars. LevelComplete and GameOver both start a
 * wait and decide what to do from the game state found when it runs out, so those tests change the
 * state in between and look just before and just after the deadline. The DialogSwitch table skips
 * the waits and fires the events directly, to pin down which dialogs an event touches. The last
 * tests tap the buttons of the completed-level dialog.
 */
#include "HudTestUtil.h"

#include "game/play/GameOverManager.h"
#include "game/play/LevelCompleteManager.h"
#include "game/play/UIManager.h"

#include <array>

namespace {

using trove::GameMode;
using trove::GameState;
using trove::UIManager;

// Resolves the handle anew on each call and dereferences it unchecked, so the scene must have
// wired the manager; the first test below checks that it has.
trove::LevelCompleteManager& Complete(hudtest::Hud& hud) {
    return *hud.Gm().levelCompleteManager.Resolve();
}
trove::GameOverManager& Over(hudtest::Hud& hud) {
    return *hud.Gm().gameOverManager.Resolve();
}

TEST(LevelEnd, TheSceneWiresTheGameManagerToTheLevelEndAndTheDialogs) {
    hudtest::Hud hud;
    EXPECT_NE(hud.Gm().levelCompleteManager.Resolve(), nullptr);
    EXPECT_NE(hud.Gm().gameOverManager.Resolve(), nullptr);
    EXPECT_EQ(hud.Gm().UI.Resolve(), UIManager::instance);
}

struct CompletionCase {
    const char* what;
    bool playing;  // a level is on when the delay ends
    bool completes;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const CompletionCase& c, std::ostream* os) {
    *os << c.what;
}

class LevelCompletion : public ::testing::TestWithParam<CompletionCase> {};

// The attempt count starts at 3 so that a reset to 1 can be told from a count left alone. The
// deadline is 1 second: at 0.9 nothing may have changed, at 1.1 the outcome must be there.
TEST_P(LevelCompletion, TheDialogComesAfterTheDelayOnlyWhileALevelIsPlayed) {
    const CompletionCase& c = GetParam();
    hudtest::PlayingHud hud([](eng::SettingsStore& s) { s.SetInt("LevelAttemptRate", 3); });
    Complete(hud).LevelComplete(1.f);
    // Leaves the level after the completion was asked for, so the case tests the look at the state
    // when the wait ends, not one made at the call.
    if (!c.playing) hud.Gm().SetMainMenuState();
    hud.Seconds(0.9f);
    EXPECT_FALSE(hud.Active("LevelCompleteDialog"));
    EXPECT_EQ(hud.Gm().gamestate, c.playing ? GameState::GamePlay : GameState::MainMenu);

    hud.Seconds(0.2f);
    EXPECT_EQ(hud.Active("LevelCompleteDialog"), c.completes);
    // Going to the menu state does not switch the panels by itself, so the level HUD is still up
    // in the WentHome case.
    EXPECT_EQ(hud.Active("LevelHud"), !c.completes);
    EXPECT_EQ(hud.Gm().gamestate, c.completes ? GameState::LevelComplete : GameState::MainMenu);
    EXPECT_EQ(hud.settings.GetInt("LevelAttemptRate"), c.completes ? 1 : 3);
}

INSTANTIATE_TEST_SUITE_P(States, LevelCompletion,
                         ::testing::Values(CompletionCase{"Playing", true, true},
                                           CompletionCase{"WentHome", false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The calls come at 0 and 0.5 seconds. At 1.2 the first would already have fired, so still being
// in play shows it was dropped; the second is due at 1.5 and has acted by 1.6.
TEST(LevelCompletion, ASecondCompletionReplacesTheFirst) {
    hudtest::PlayingHud hud;
    Complete(hud).LevelComplete(1.f);
    hud.Seconds(0.5f);
    Complete(hud).LevelComplete(1.f);
    hud.Seconds(0.7f);
    EXPECT_EQ(hud.Gm().gamestate, GameState::GamePlay);
    hud.Seconds(0.4f);
    EXPECT_EQ(hud.Gm().gamestate, GameState::LevelComplete);
}

// The saved level number counts from 0, so 4 reads "Level 5". The six objects are of only three
// kinds, so "+6" shows that the pay follows the objects and not the kinds.
TEST(LevelCompletion, TheDialogSaysWhichLevelAndWhatItPaid) {
    hudtest::PlayingHud hud([](eng::SettingsStore& s) { s.SetInt("Level", 4); });
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects({"Drum", "Drum", "Mask", "Crab", "Mask", "Drum"}));
    Complete(hud).LevelComplete(0.f);
    hud.Frames(2);
    ASSERT_TRUE(hud.Active("LevelCompleteDialog"));
    EXPECT_EQ(hud.Find("LevelText").GetComponent<eng::ui::Text>()->GetText(), "Level 5");
    EXPECT_EQ(hud.Find("CoinsText").GetComponent<eng::ui::Text>()->GetText(), "+6");
}

// Ending and showing a dialog are separate expectations: a regular level does end, but with no
// dialog.
struct GameOverCase {
    const char* what;
    GameMode mode;
    GameState state;  // when the delay ends
    bool ends;
    const char* dialog;  // the dialog that shows, or null
};
void PrintTo(const GameOverCase& c, std::ostream* os) {
    *os << c.what;
}

class GameOverRule : public ::testing::TestWithParam<GameOverCase> {};

// GameOver(2) acts at 2 + 1 = 3 seconds, so the checks at 2.9 and 3.1 stand on either side of it.
// A loss takes the saved attempt count from 1 to 2.
TEST_P(GameOverRule, ActsOneSecondAfterTheDelayUnlessTheLevelAlreadyEnded) {
    const GameOverCase& c = GetParam();
    hudtest::PlayingHud hud([](eng::SettingsStore& s) { s.SetInt("LevelAttemptRate", 1); });
    hud.Seconds(1.1f);  // the bars are in
    hud.Gm().gamemode = c.mode;
    Over(hud).GameOver(2.f);
    // Set after the call, so this is the state the rule finds when its wait is over.
    hud.Gm().gamestate = c.state;
    hud.Seconds(2.9f);
    EXPECT_EQ(hud.Gm().gamestate, c.state);
    hud.Seconds(0.2f);
    EXPECT_EQ(hud.Gm().gamestate, c.ends ? GameState::GameOver : c.state);
    EXPECT_EQ(hud.settings.GetInt("LevelAttemptRate"), c.ends ? 2 : 1);
    // The null test must come first: building a std::string from a null pointer is undefined
    // behaviour. With no dialog expected, both must be off.
    for (const char* dialog : {"GameOverDialog", "GameOverDialogSP"})
        EXPECT_EQ(hud.Active(dialog), c.dialog && std::string(c.dialog) == dialog) << dialog;
    // The bars take about a second to slide, so their resting place can only be read after another
    // wait. Where the level does not end again, they must not have moved.
    hud.Seconds(1.1f);
    const float bar = c.ends ? UIManager::kBarHidden : UIManager::kBarShown;
    EXPECT_NEAR(eng::ui::RectOf(hud.Find("CoinCounter")).anchoredPosition.y, bar, 0.5f);
    EXPECT_NEAR(eng::ui::RectOf(hud.Find("LevelNumberBar")).anchoredPosition.y, bar, 0.5f);
}

// Unlike a completion, a game over still goes through after the player went to the main menu. Only
// a level already completed or already lost stops it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverRule,
    ::testing::Values(
        GameOverCase{"Hard", GameMode::Ch_Hard, GameState::GamePlay, true, "GameOverDialog"},
        GameOverCase{"Special", GameMode::CH_Special, GameState::GamePlay, true, "GameOverDialogSP"},
        GameOverCase{"Regular", GameMode::Regular, GameState::GamePlay, true, nullptr},
        GameOverCase{"FromHome", GameMode::Ch_Hard, GameState::MainMenu, true, "GameOverDialog"},
        GameOverCase{"AfterCompletion", GameMode::Ch_Hard, GameState::LevelComplete, false, nullptr},
        GameOverCase{"AlreadyOver", GameMode::Ch_Hard, GameState::GameOver, false, nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(GameOverRule, AttemptsCountUpThroughLossesAndBackToOneOnAWin) {
    hudtest::PlayingHud hud([](eng::SettingsStore& s) { s.SetInt("LevelAttemptRate", 1); });
    // The state must go back to play before each round: the previous loss leaves it at GameOver,
    // and a further game over would then be ignored. The wait is 1.1 seconds because even a delay
    // of 0 is followed by the fixed second.
    for (const int expected : {2, 3, 4}) {
        hud.Gm().SetGamePlayState();
        Over(hud).GameOver(0.f);
        hud.Seconds(1.1f);
        EXPECT_EQ(hud.settings.GetInt("LevelAttemptRate"), expected);
    }
    hud.Gm().SetGamePlayState();
    Complete(hud).LevelComplete(0.f);
    hud.Frames(2);
    EXPECT_EQ(hud.settings.GetInt("LevelAttemptRate"), 1);
}

// The five dialogs as UIManager knows them.
constexpr std::array<const char*, 5> kDialogs{"HomeUIPanels", "LevelHud", "LevelCompleteDialog",
                                              "GameOverDialog", "GameOverDialogSP"};
using Shown = std::array<bool, 5>;

// The flags follow the order of kDialogs. Comparing the two starts shows what an event does to a
// dialog: true in both means it is switched on, false in both means switched off, and false then
// true means left alone. GameStart, for example, hides HomeUIPanels, shows LevelHud and does not
// touch the other three.
struct SwitchCase {
    const char* what;
    std::function<void(hudtest::Hud&)> event;
    Shown fromAllOff;
    Shown fromAllOn;
    float levelBar, coinBar;  // anchored y a second later
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.what;
}

class DialogSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(DialogSwitch, EachEventShowsAndHidesItsDialogsAndSlidesTheBars) {
    const SwitchCase& c = GetParam();
    for (const bool startOn : {false, true}) {
        // A fresh scene for each start, since the first event leaves its own dialogs and bar
        // positions behind. The bars are given time to arrive before anything is switched.
        hudtest::Hud hud;
        hud.Seconds(1.1f);
        for (const char* name : kDialogs) hud.Find(name).SetActive(startOn);
        c.event(hud);
        const Shown& want = startOn ? c.fromAllOn : c.fromAllOff;
        for (size_t i = 0; i < kDialogs.size(); ++i)
            EXPECT_EQ(hud.Find(kDialogs[i]).ActiveSelf(), want[i])
                << kDialogs[i] << (startOn ? " from on" : " from off");
        hud.Seconds(1.1f);
        EXPECT_NEAR(eng::ui::RectOf(hud.Find("LevelNumberBar")).anchoredPosition.y, c.levelBar, 0.5f);
        EXPECT_NEAR(eng::ui::RectOf(hud.Find("CoinCounter")).anchoredPosition.y, c.coinBar, 0.5f);
    }
}

// The mode must be set before the event fires, because it decides which dialog opens. Invoking the
// event directly passes over the wait and the state check of GameOver.
void OverIn(hudtest::Hud& hud, GameMode mode) {
    hud.Gm().gamemode = mode;
    hud.Gm().gameOverManager->gameOverFuncEvent.Invoke();
}

constexpr float kIn = UIManager::kBarShown;
constexpr float kOut = UIManager::kBarHidden;

// A completed level sends the level number away but leaves the coin counter, while a game over
// sends both away. GameReset and NextFromLevelComplete have equal rows for both starts, so they
// set all five dialogs whatever was open before. The others leave some dialogs as they found them.
INSTANTIATE_TEST_SUITE_P(
    Events, DialogSwitch,
    ::testing::Values(
        SwitchCase{"GameStart",
                   [](hudtest::Hud& h) { h.Gm().GameStart(); },
                   {false, true, false, false, false},
                   {false, true, true, true, true},
                   kIn,
                   kIn},
        SwitchCase{"GameReset",
                   [](hudtest::Hud& h) { h.Gm().gameResetFuncEvent.Invoke(); },
                   {true, false, false, false, false},
                   {true, false, false, false, false},
                   kIn,
                   kIn},
        SwitchCase{"LevelComplete",
                   [](hudtest::Hud& h) { h.Gm().levelCompleteManager->levelCompleteFuncEvent.Invoke(); },
                   {false, false, true, false, false},
                   {false, false, true, true, true},
                   kOut,
                   kIn},
        SwitchCase{"GameOverHard",
                   [](hudtest::Hud& h) { OverIn(h, GameMode::Ch_Hard); },
                   {false, false, false, true, false},
                   {false, false, true, true, true},
                   kOut,
                   kOut},
        SwitchCase{"GameOverSpecial",
                   [](hudtest::Hud& h) { OverIn(h, GameMode::CH_Special); },
                   {false, false, false, false, true},
                   {false, false, true, true, true},
                   kOut,
                   kOut},
        SwitchCase{"GameOverRegular",
                   [](hudtest::Hud& h) { OverIn(h, GameMode::Regular); },
                   {false, false, false, false, false},
                   {false, false, true, true, true},
                   kOut,
                   kOut},
        SwitchCase{"NextFromLevelComplete",
                   [](hudtest::Hud&) { UIManager::instance->SetNextFromLevelCompleteForAllModes(); },
                   {false, false, false, false, false},
                   {false, false, false, false, false},
                   kIn,
                   kIn}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(DialogSwitch, TheBarsStartAboveTheScreenAndSlideIn) {
    hudtest::Hud hud;
    const auto y = [&](const char* bar) { return eng::ui::RectOf(hud.Find(bar)).anchoredPosition.y; };
    // Read before any time has passed; a positive y is above the bar's place on screen.
    EXPECT_GT(y("LevelNumberBar"), 0.f);
    hud.Seconds(1.1f);
    EXPECT_NEAR(y("LevelNumberBar"), kIn, 0.5f);
    EXPECT_NEAR(y("CoinCounter"), kIn, 0.5f);
}

// Both the level number and LevelsIndex move on by one, 4 to 5 and 2 to 3, and the reloaded scene
// starts in the main menu state with the dialog closed.
TEST(LevelCompleteDialog, NextStartsTheFollowingLevelByReloadingTheScene) {
    hudtest::PlayingHud hud([](eng::SettingsStore& s) {
        s.SetInt("Level", 4);
        s.SetInt("LevelsIndex", 2);
    });
    // A handle rather than a pointer, because the reload destroys this manager: the handle then
    // resolves to null, which is the proof of the reload, where a raw pointer would dangle.
    const eng::Handle<trove::GameManager> before(&hud.Gm());
    Complete(hud).LevelComplete(0.f);
    hud.Seconds(0.6f);  // the card has popped in
    ASSERT_TRUE(hud.Active("NextButton"));
    hud.TapUi(hud.Find("NextButton"));
    hud.Frames(1);

    EXPECT_EQ(hud.settings.GetInt("Level"), 5);
    EXPECT_EQ(hud.settings.GetInt("LevelsIndex"), 3);
    EXPECT_EQ(before.Resolve(), nullptr) << "the scene was not reloaded";
    EXPECT_EQ(hud.Scene().Name(), "GamePlay");
    ASSERT_NE(trove::GameManager::instance, nullptr);
    EXPECT_EQ(hud.Gm().gamestate, GameState::MainMenu);
    EXPECT_FALSE(hud.Active("LevelCompleteDialog"));
}

TEST(LevelCompleteDialog, HomeBringsTheHomePanelsBack) {
    hudtest::PlayingHud hud;
    Complete(hud).LevelComplete(0.f);
    hud.Seconds(0.6f);
    // Makes sure the home panels are off first, so that finding them on afterwards is the work of
    // the tap.
    ASSERT_FALSE(hud.Active("HomeUIPanels"));
    // Looked up by its path inside this dialog, so a button of the same name elsewhere cannot be
    // tapped by mistake.
    eng::GameObject* home = hud.Find("LevelCompleteDialog").Find("Card/HomeButton");
    ASSERT_NE(home, nullptr);
    hud.TapUi(*home);
    EXPECT_TRUE(hud.Active("HomeUIPanels"));
    EXPECT_TRUE(hud.Active("LowerBar"));
    EXPECT_FALSE(hud.Active("LevelCompleteDialog"));
}

}  // namespace
