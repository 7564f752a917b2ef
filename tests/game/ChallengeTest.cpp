// The hard and special challenges: the lock rule and its testing variant, the info panel a level
// waits behind, the special countdown and its time-out offer, miss-out back to the right list, and
// completion opening the next level.

#include "FirstLaunchTestUtil.h"

#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/GameManager.h"
#include "game/core/SavedNumbers.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/modes/Ch_Button.h"
#include "game/modes/Ch_ChallengeTab.h"
#include "game/modes/Ch_HardModeLevelmanager.h"
#include "game/modes/Ch_InfoPanel.h"
#include "game/modes/Ch_SpLevelManager.h"
#include "game/modes/LevelManagerWordMode.h"
#include "game/modes/WordLevelData.h"
#include "game/play/AreaHolder.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/SV_ObjectIcon.h"
#include "game/play/TimerManager.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/ChallengeConfig.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

namespace trove {
namespace {

using first_launch::FirstLaunchTest;
using first_launch::GameRun;

// --- Rules without a scene -------------------------------------------------------------------------

// A list that lost its levels is empty, and a line says which one and why.
TEST(ChallengeTexts, SecondsAreWholeAndOneReadsInTheSingular) {
    // The number becomes whole before the word is chosen: 0.6 turns into 1, and so reads "second".
    const std::string offer = "Keep looking with {seconds} more seconds?";
    EXPECT_EQ(trove::WithSeconds(offer, 30.f), "Keep looking with 30 more seconds?");
    EXPECT_EQ(trove::WithSeconds(offer, 0.6f), "Keep looking with 1 more second?");
    EXPECT_EQ(trove::WithSeconds(offer, 2.f), "Keep looking with 2 more seconds?");
    EXPECT_EQ(trove::WithSeconds("You have {seconds} seconds.", 1.f), "You have 1 second.");
    EXPECT_EQ(trove::WithSeconds("You have {seconds} seconds.", 45.f), "You have 45 seconds.");
    // Both placeholders are filled, and the bare "s" after them is no word to put in the singular.
    EXPECT_EQ(trove::WithSeconds("{seconds}s, {seconds}s", 1.f), "1s, 1s") << "other words stay as written";
}

TEST(ChallengeConfigFile, AListWithoutItsLevelsIsNamedInTheLog) {
    const struct {
        const char* name;
        const char* text;
        size_t special, hard;
        const char* line;  // empty: no warning
    } cases[] = {
        {"whole", R"({"special": {"levels": [{"title": "a"}]}, "hard": {"levels": [{}, {}]}})", 1, 2, ""},
        {"no-special-levels", R"({"special": {"rewardedTime": 30}, "hard": {"levels": [{}]}})", 0, 1,
         "Challenges: \"special\" in 'config/challenges.json' has no \"levels\" list; that list stays empty"},
        {"hard-levels-not-a-list", R"({"special": {"levels": [{}]}, "hard": {"levels": {"title": "a"}}})", 1,
         0, "Challenges: \"hard\" in 'config/challenges.json' has no \"levels\" list; that list stays empty"},
    };
    for (const auto& c : cases) {
        // A directory per case keeps one case's file from being read by another.
        const auto dir = std::filesystem::temp_directory_path() / ("trove-challenges-" + std::string(c.name));
        std::filesystem::create_directories(dir / "config");
        std::ofstream(dir / "config" / "challenges.json") << c.text;
        // The engine gets raw pointers to the settings and the platform, so they are declared
        // before it and destroyed after it.
        eng::MemorySettingsStore settings;
        eng::ScriptablePlatform platform("1.0.0");
        eng::EngineServices services;
        services.platform = &platform;
        services.settings = &settings;
        services.assetsDir = dir.string();
        eng::Engine engine(services);
        // The log capture also holds earlier lines. Taking the mark after the engine is built
        // leaves only what loading the config writes, so the "whole" case can demand that nothing
        // at all was logged.
        const size_t mark = eng::logging::Capture().Count();
        const ChallengeConfig config = LoadChallengeConfig(engine);
        const std::vector<std::string> lines = eng::logging::Capture().LinesSince(mark);
        EXPECT_EQ(config.special.levels.size(), c.special) << c.name;
        EXPECT_EQ(config.hard.levels.size(), c.hard) << c.name;
        if (*c.line == '\0')
            EXPECT_TRUE(lines.empty()) << c.name << ": " << lines.front();
        else
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.name;
        // The engine is shut down before its assets directory is deleted.
        engine.Shutdown();
        std::filesystem::remove_all(dir);
    }
}

// The whole text must be digits with at most one point. A sign, a leading space, an exponent or a
// second point gives no number, so "1.0.0", the version Launch uses by default, has none.
TEST(ChallengeVersion, OnlyAWholeDecimalNumberIsANumber) {
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"1.23", 1.23}, {"2", 2.0}, {"0.5", 0.5}, {"10.250", 10.25}, {"1.0.0", {}}, {"1.23-beta", {}},
        {"beta", {}},   {"", {}},   {"v1.2", {}}, {" 1.2", {}},      {"-1.2", {}},  {"1e3", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(VersionNumber(c.text), c.number) << '"' << c.text << '"';
}

// The testing build is decided first: with the flag set and version equal to 1.23 everything
// opens, whatever the authored lock says. Otherwise a locked list follows the saved count and an
// unlocked one stays as authored. 1.2 does not match 1.23.
TEST(ChallengeLockRule, OnlyAnExactVersionMatchOfATestingBuildOpensEverything) {
    const struct {
        bool testing;
        std::optional<double> version;
        bool locked;
        ChallengeLock rule;
    } cases[] = {
        {true, 1.23, true, ChallengeLock::AllOpen},
        {true, 1.23, false, ChallengeLock::AllOpen},
        {true, 1.2, true, ChallengeLock::ByMaxPlayed},
        {false, 1.23, true, ChallengeLock::ByMaxPlayed},
        {false, 1.23, false, ChallengeLock::AsAuthored},
        // A version that is not a number is never a testing build.
        {true, std::nullopt, true, ChallengeLock::ByMaxPlayed},
        {true, std::nullopt, false, ChallengeLock::AsAuthored},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseChallengeLock(c.testing, c.version, 1.23, c.locked), c.rule)
            << c.testing << " " << c.version.value_or(-1) << " " << c.locked;
}

// Levels count from 0 and the saved value is how many are open. Completing level n therefore needs
// n + 2: n + 1 levels up to and including it, plus the next. The larger of that and the stored
// value wins, so level 0 turns 1 into 2 but leaves 5 alone.
TEST(ChallengeMaxPlayed, ACompletionNeverLowersTheCount) {
    const struct {
        int stored, completed, after;
    } cases[] = {{1, 0, 2}, {2, 1, 3}, {5, 0, 5}, {3, 1, 3}, {0, 4, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(RaisedMaxPlayed(c.stored, c.completed), c.after) << c.stored << " " << c.completed;
}

// --- The gameplay scene ------------------------------------------------------------------------------

class ChallengeTest : public FirstLaunchTest {
  protected:
    // Starts the game as a returning player with the tutorials and level 0 behind them. The store
    // belongs to the fixture and not to the run, so a test writes saved counts before calling
    // this, and they survive into a later launch.
    void Launch(const std::string& version = "1.0.0") {
        store.SetInt("TutorialPlayed", 1);
        store.SetInt("CompassTutorialPlayed", 1);
        store.SetInt("Level0Completed", 1);
        // This is a static, so without the reset a value from an earlier run in the same process
        // would carry over.
        FirebaseManager::Time1ForAds = INT64_MIN;
        run = std::make_unique<GameRun>(store, TROVE_ASSETS, version);
        run->Launch(kGamePlayScene);
        Frames(2);
        ASSERT_NE(Special(), nullptr);
        ASSERT_NE(Hard(), nullptr);
    }
    // Waiting for the resource worker before each frame makes loading independent of the machine's
    // speed, so the tests can state times in frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            run->engine->GetResources().WaitForWorker();
            run->Frames(1);
        }
    }
    // Time runs at 60 frames a second. The added half rounds to the nearest frame, so a product
    // just under 54 for 0.9 s still gives 54 frames; 0.05 s gives 3.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    static Ch_SpecialLevelManager* Special() { return Ch_SpecialLevelManager::Instance; }
    static Ch_HardModeLevelmanager* Hard() { return Ch_HardModeLevelmanager::Instance; }
    static UIManagerTrove& Ui() { return *UIManagerTrove::instance; }
    static LevelManagerTrove& Run() { return *LevelManagerTrove::instance; }
    // Null while no level is in play, which the tests use as the sign that a level has or has not
    // arrived.
    static AreaHolder* Holder() {
        auto* r = LevelManagerTrove::instance;
        return r ? r->AreaHolderObj.Resolve() : nullptr;
    }
    static TimerManager& Timer() { return *TimerManager::instance; }

    // True means locked, in the order of the buttons.
    static std::vector<bool> Locks(const Ch_ChallengeLevelManager& m) {
        std::vector<bool> out;
        for (const auto& b : m.LevelsBtn) out.push_back(b.Resolve()->IsLocked());
        return out;
    }
    // Counts parents too: an object that is switched on beneath a hidden panel is not active here.
    // Tests that care about the object's own switch ask ActiveSelf instead.
    static bool Active(const eng::Handle<eng::GameObject>& h) {
        const eng::GameObject* o = h.Resolve();
        return o && o->ActiveInHierarchy();
    }
    static bool InfoPanelShown() {
        const SpecialLevelInfoPanel* p = Ui().Ch_SpInfoPanel.Resolve();
        return p && p->GetGameObject().ActiveInHierarchy();
    }
    // Taps level button `i` of `m` on the opened challenge tab, as a player would.
    void TapLevel(Ch_ChallengeLevelManager& m, GameMode list, size_t i) {
        OpenChallengeTab(list);
        auto* button = m.LevelsBtn.at(i).Resolve()->GetGameObject().GetComponent<eng::ui::Button>();
        // Tests that tap a later button raise the saved count before Launch, so that the button is
        // open by now.
        ASSERT_TRUE(button->IsInteractable());
        button->Click();
    }
    // Stops on the frame the level appears, so waits that follow are measured from its arrival.
    // With 3 s it gives up after 180 frames. A level that is still present from before would end
    // the wait at once.
    void UntilLevel(float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.f) && !Holder(); ++i) Frames(1);
        ASSERT_NE(Holder(), nullptr) << "the level never came";
    }
    // Clicks the button itself, so the panel's own wiring is tested along with the start.
    void PressStart() {
        ASSERT_TRUE(InfoPanelShown());
        Ui().infoPanelStartButton.Resolve()->Click();
    }
    // Every remaining object, found one after another.
    void FindAll() {
        // A picked object leaves the list, so the front is read anew each time. The guard ends the
        // loop after 200 picks should the list fail to shrink.
        for (int guard = 0; guard < 200 && !Run().activeHiddenObjectList.empty(); ++guard) {
            eng::GameObject* next = Run().activeHiddenObjectList.front().Resolve();
            ASSERT_NE(next, nullptr);
            Run().OnPickItemLM(*next);
            // Three frames between picks let the game handle one find before the next.
            Seconds(0.05f);
        }
    }
    // Starts hard level `i`, waits for it behind the info panel and presses start.
    void PlayHard(size_t i) {
        TapLevel(*Hard(), GameMode::Ch_Hard, i);
        UntilLevel(3.f);
        // The hard level's panel comes about one second after the tap, so it is well up by the end
        // of this wait.
        Seconds(3.5f);
        PressStart();
        ASSERT_EQ(Run().gameStatus, GameStatus::PLAYING);
    }

    // Owns the engine and its scenes. Tests that launch repeatedly reset it first, since the
    // assignment in Launch would otherwise build the new run while the old one is still alive,
    // with both sharing the static instances.
    std::unique_ptr<GameRun> run;
};

TEST_F(ChallengeTest, FirstVisitOpensOnlyTheFirstSpecialAndTheFirstHardLevel) {
    Launch();
    // Nothing was stored before the launch, so the fallback of -1 shows that the game itself wrote
    // the 1.
    EXPECT_EQ(store.GetInt("Ch_Sp_MaxPlayed", -1), 1);
    EXPECT_EQ(store.GetInt("Ch_Hard_MaxPlayed", -1), 1);
    ASSERT_GE(Special()->LevelsBtn.size(), 5u);
    ASSERT_GE(Hard()->LevelsBtn.size(), 5u);
    for (const Ch_ChallengeLevelManager* m : {static_cast<Ch_ChallengeLevelManager*>(Special()),
                                              static_cast<Ch_ChallengeLevelManager*>(Hard())}) {
        std::vector<bool> expected(m->LevelsBtn.size(), true);
        expected[0] = false;
        EXPECT_EQ(Locks(*m), expected) << m->TypeName();
    }
    // The special list is the one the tab opens on.
    OpenChallengeTab(GameMode::CH_Special);
    EXPECT_TRUE(Active(Ui().Ch_SpecialPanel));
    EXPECT_FALSE(Active(Ui().Ch_HardPanel));
    EXPECT_TRUE(Active(Ui().Ch_UperbtnSpecialDummy));
    EXPECT_TRUE(Active(Ui().Ch_UperbtnHrd));
}

TEST_F(ChallengeTest, TheSavedCountOpensThatManyButtonsAndNeverMore) {
    // `open` is capped to the length of the list below, so 99 opens every button of a list that
    // has five. A count that is merely larger than the list is kept, because only values outside
    // the saved range are mended.
    const struct {
        int stored;
        size_t open;
        int kept;  // what the store holds afterwards
    } cases[] = {{3, 3, 3},
                 {99, 6, 99},
                 // Below 1 the first level is still open, and the count is mended.
                 {-3, 1, 1},
                 {0, 1, 1},
                 {INT_MIN, 1, 1},
                 {INT_MAX, 6, savedrange::kLevelNumberMax + 2}};
    // INT_MAX comes back as the highest level number plus 2, which is the count that completing
    // that last level would save.
    for (const auto& c : cases) {
        store.SetInt("Ch_Hard_MaxPlayed", c.stored);
        store.SetInt("Ch_Sp_MaxPlayed", c.stored);
        Launch();
        for (const Ch_ChallengeLevelManager* m : {static_cast<Ch_ChallengeLevelManager*>(Special()),
                                                  static_cast<Ch_ChallengeLevelManager*>(Hard())}) {
            const std::vector<bool> locks = Locks(*m);
            const size_t open = std::min(c.open, locks.size());
            // A count of 3 opens indices 0, 1 and 2, so the first locked one is index 3.
            for (size_t i = 0; i < locks.size(); ++i) EXPECT_EQ(locks[i], i >= open) << c.stored << " " << i;
        }
        // A sound count is left as it was.
        EXPECT_EQ(store.GetInt("Ch_Hard_MaxPlayed", -100), c.kept);
        // Ends this run so that the next launch reads the newly stored counts.
        run.reset();
    }
}

// A version that does not parse cannot match the testing version, so the saved count of 2 goes on
// deciding: two buttons open, the third locked.
TEST_F(ChallengeTest, AVersionThatIsNotANumberLogsAndKeepsTheNormalLock) {
    store.SetInt("Ch_Sp_MaxPlayed", 2);
    Launch("1.0.0");
    EXPECT_TRUE(Logged("application version '1.0.0' is not a number"));
    const std::vector<bool> locks = Locks(*Special());
    ASSERT_GE(locks.size(), 3u);
    EXPECT_FALSE(locks[0]);
    EXPECT_FALSE(locks[1]);
    EXPECT_TRUE(locks[2]);
    EXPECT_EQ(store.GetInt("Ch_Sp_MaxPlayed", -1), 2);
}

TEST_F(ChallengeTest, CompletingHardLevelZeroOpensHardLevelOne) {
    Launch();
    PlayHard(0);
    EXPECT_EQ(Run().gameStatus, GameStatus::PLAYING);
    EXPECT_EQ(run->engine->Scenes().ActiveScene()->FindObjectOfType<GameManager>()->gamemode,
              GameMode::Ch_Hard);
    FindAll();
    // The count is saved with the last find, or within the three frames FindAll steps after it,
    // and does not wait for the level-end screen.
    EXPECT_EQ(store.GetInt("Ch_Hard_MaxPlayed", -1), 2);
    const std::vector<bool> locks = Locks(*Hard());
    EXPECT_FALSE(locks[0]);
    EXPECT_FALSE(locks[1]);
    EXPECT_TRUE(locks[2]);
    // Event names count levels from 1, so button 0 reports as LVL1. Each event must come exactly
    // once in a full play.
    EXPECT_EQ(analytics.Count("CHHR_LVL1_S"), 1);
    EXPECT_EQ(analytics.Count("CHHR_LVL1_C"), 1);
    // The special list is untouched.
    EXPECT_EQ(store.GetInt("Ch_Sp_MaxPlayed", -1), 1);
}

// A hard level counts its finds under keys of its own series: the regular level of the same number
// keeps its counters, and each attempt at the hard level starts from none.
TEST_F(ChallengeTest, HardLevelCountersAreTheirOwnAndStartAtZero) {
    Launch();
    PlayHard(0);
    const int n = store.GetInt("Level", -1);
    ASSERT_EQ(n, 0);
    eng::GameObject* first = Run().activeHiddenObjectList.front().Resolve();
    ASSERT_NE(first, nullptr);
    const std::string kind = first->Name();
    const std::string regular = trove::CollectedKey(n, kind);
    // Seeding the regular counter with 2 exposes both mistakes: a reset would show as 0 and a
    // shared key as 3.
    store.SetInt(regular, 2);
    Run().OnPickItemLM(*first);
    Seconds(0.5f);
    EXPECT_EQ(store.GetInt(regular, -1), 2) << "the regular level's counter is untouched";
    EXPECT_EQ(store.GetInt(trove::CollectedKey(GameMode::Ch_Hard, n, kind), -1), 1);

    // Leaves with one object found and starts the same level again, so a counter that was carried
    // over would show 1 on the icon.
    Ui().BackToHome();
    Seconds(1.f);
    PlayHard(0);
    // The icon is looked up by kind, as its place in the bar need not be the same in the second
    // attempt.
    const int shown = Ui().IconIndexOf(kind);
    ASSERT_GE(shown, 0);
    EXPECT_EQ(Ui().IconAt(shown)->CollectedCount(), 0) << "a new attempt has every object in place";
    EXPECT_EQ(store.GetInt(regular, -1), 2);
}

// Completing level 0 asks for a count of 2, which is less than the stored 4, so the saved value
// and the locks stay put.
TEST_F(ChallengeTest, AReplayOfAnEarlierLevelKeepsTheLaterOnesOpen) {
    store.SetInt("Ch_Hard_MaxPlayed", 4);
    Launch();
    PlayHard(0);
    FindAll();
    EXPECT_EQ(store.GetInt("Ch_Hard_MaxPlayed", -1), 4);
    const std::vector<bool> locks = Locks(*Hard());
    for (size_t i = 0; i < locks.size(); ++i) EXPECT_EQ(locks[i], i >= 4) << i;
}

TEST_F(ChallengeTest, HardLevelWaitsBehindTheInfoPanelWithHomeAndPowerUpsOff) {
    Launch();
    TapLevel(*Hard(), GameMode::Ch_Hard, 0);
    // The tap filled the panel with the button's title and description.
    const SpecialLevelInfoPanel& panel = *Ui().Ch_SpInfoPanel.Resolve();
    const Ch_Button& button = *Hard()->LevelsBtn[0].Resolve();
    EXPECT_EQ(panel.Title.Resolve()->GetText(), button.ButtonInfoScriptable.Titile);
    EXPECT_EQ(panel.discription.Resolve()->GetText(), button.ButtonInfoScriptable.discription);
    EXPECT_FALSE(button.ButtonInfoScriptable.Titile.empty());
    EXPECT_FALSE(Active(Ui().HomeUIPanels));
    // The panel is due one second after the tap. The checks stand on either side of it, at 0.9 s
    // and 1.1 s.
    Seconds(0.9f);
    EXPECT_FALSE(InfoPanelShown());
    Seconds(0.2f);
    EXPECT_TRUE(InfoPanelShown());
    // Only the button's own switch is tested, so a hidden parent could not make this pass by
    // itself.
    EXPECT_FALSE(Ui().HomeBtnInGP.Resolve()->ActiveSelf());
    EXPECT_FALSE(Ui().CompasBtn.Resolve()->GetComponent<eng::ui::Button>()->interactable);
    // The level loads behind the panel, and start is pressed only after it has arrived.
    UntilLevel(3.f);
    Seconds(3.f);
    PressStart();
    EXPECT_FALSE(InfoPanelShown());
    EXPECT_TRUE(Ui().HomeBtnInGP.Resolve()->ActiveSelf());
    EXPECT_TRUE(Ui().CompasBtn.Resolve()->GetComponent<eng::ui::Button>()->interactable);
    // The hard start runs no countdown.
    EXPECT_FALSE(Timer().timerRunning);
}

TEST_F(ChallengeTest, SpecialLevelLoadsAfterFiveSecondsAndCountsDownOnlyAfterStart) {
    Launch();
    // The timeline from the tap: an interstitial at about 1 s, the level at about 5 s, the info
    // panel about 2 s after the level, and the countdown only once start is pressed.
    int interstitials = 0;
    LevelManagerTrove::adsLayer.showInterstitial = [&](const std::string& placement) {
        EXPECT_EQ(placement, "Default");
        ++interstitials;
    };
    TapLevel(*Special(), GameMode::CH_Special, 0);
    EXPECT_EQ(run->engine->Scenes().ActiveScene()->FindObjectOfType<GameManager>()->gamemode,
              GameMode::CH_Special);
    Seconds(0.9f);
    EXPECT_EQ(interstitials, 0);
    Seconds(0.2f);
    EXPECT_EQ(interstitials, 1);
    // This brings the total to 4.9 s, just short of the moment the level is due.
    Seconds(3.8f);
    EXPECT_EQ(Holder(), nullptr) << "the level came before five seconds";
    UntilLevel(2.f);
    // The level's arrival alone does not raise the panel; it is still hidden on that frame and
    // shown 2.1 s later.
    EXPECT_FALSE(InfoPanelShown());
    Seconds(2.1f);
    ASSERT_TRUE(InfoPanelShown());
    // Waiting behind the panel costs no time.
    Seconds(3.f);
    EXPECT_FALSE(Timer().timerRunning);
    PressStart();
    EXPECT_TRUE(Timer().timerRunning);
    // No frame runs between the click and this check, so the full limit must still be on the
    // clock.
    EXPECT_FLOAT_EQ(Timer().timerRemaining, Special()->totalTime.at(0));
    EXPECT_EQ(Timer().timerFillImage, Ui().Ch_TimerFillbarMain);
    EXPECT_FALSE(InfoPanelShown());
    // The ads layer is static and its callback refers to a local of this test, so it is emptied
    // before that local goes away.
    LevelManagerTrove::adsLayer = {};
}

// The panel tells how long the countdown its start button sets off will run: the special level's
// own limit, and no limit for a hard level shown after it.
TEST_F(ChallengeTest, TheInfoPanelTellsTheTimeItsStartButtonCountsDown) {
    // A count of 2 opens button 1, the level tapped below.
    store.SetInt("Ch_Sp_MaxPlayed", 2);
    Launch();
    ASSERT_GE(Special()->totalTime.size(), 2u);
    // If the two limits were equal, a panel that showed the first level's time would pass
    // unnoticed.
    ASSERT_NE(Special()->totalTime[0], Special()->totalTime[1]);
    TapLevel(*Special(), GameMode::CH_Special, 1);
    Seconds(5.f);
    UntilLevel(2.f);
    Seconds(2.1f);
    ASSERT_TRUE(InfoPanelShown());
    // The reference is kept because the hard level further down shows its text in the same panel.
    const eng::ui::Text& line = *Ui().Ch_SpInfoPanel.Resolve()->timeText.Resolve();
    const float limit = Special()->totalTime[1];
    EXPECT_EQ(line.GetText(), "You have " + std::to_string(std::lround(limit)) + " seconds.");
    EXPECT_TRUE(line.GetGameObject().ActiveInHierarchy());
    PressStart();
    EXPECT_FLOAT_EQ(Timer().timerRemaining, limit);

    Ui().BackToHome();
    // Gives the old level time to go, so that UntilLevel waits for the hard one and not for what
    // is left of this one.
    Frames(2);
    TapLevel(*Hard(), GameMode::Ch_Hard, 0);
    UntilLevel(3.f);
    Seconds(1.2f);
    ASSERT_TRUE(InfoPanelShown());
    // The panel is reused within one run, so the special level's seconds must be replaced and not
    // just left standing.
    EXPECT_EQ(line.GetText(), "No time limit");
}

TEST_F(ChallengeTest, TimeOutOffersTimeAndAPaidVideoResumesWithTheGrant) {
    Launch();
    TapLevel(*Special(), GameMode::CH_Special, 0);
    Seconds(5.f);
    UntilLevel(2.f);
    Seconds(2.1f);
    PressStart();
    Ch_SpecialLevelManager& sp = *Special();
    // Plays the whole limit without finding anything, plus 0.2 s so that the check does not fall
    // on the exact frame of the time-out.
    Seconds(sp.totalTime.at(0) + 0.2f);
    ASSERT_TRUE(Active(sp.FailPanel));
    EXPECT_TRUE(Active(sp.TimeOfferFrame));
    EXPECT_FALSE(Active(sp.PlayVideoFrame));
    EXPECT_FALSE(Timer().timerRunning);

    // The button is found by name and clicked, which also checks that the scene connects it to the
    // handler.
    sp.TimeOfferFrame.Resolve()->Find("MoreTimeButton")->GetComponent<eng::ui::Button>()->Click();
    EXPECT_FALSE(Active(sp.TimeOfferFrame));
    EXPECT_TRUE(Active(sp.PlayVideoFrame));

    // Without an ads layer, or when the video does not pay, the video frame stays.
    sp.PlayRewBtnClicked();
    EXPECT_TRUE(Active(sp.PlayVideoFrame));
    // Captured by reference, so the same callback can first show a video that pays nothing and
    // then one that does.
    bool paid = false;
    LevelManagerTrove::adsLayer.showRewarded = [&](const std::string& placement, const std::string& reward,
                                                   std::function<void()> done) {
        EXPECT_EQ(placement, "Default");
        EXPECT_EQ(reward, "30 s more time");
        if (paid) done();
    };
    sp.PlayRewBtnClicked();
    EXPECT_TRUE(Active(sp.PlayVideoFrame));
    paid = true;
    sp.PlayVideoFrame.Resolve()->Find("PlayVideoButton")->GetComponent<eng::ui::Button>()->Click();
    EXPECT_FALSE(Active(sp.FailPanel));
    EXPECT_TRUE(Timer().timerRunning);
    // The clock had run out, so the time left is the grant alone. No frame has passed since the
    // click to take from it.
    EXPECT_FLOAT_EQ(Timer().timerRemaining, sp.rewardedTime);
    // The callback refers to the local `paid`, so it must not outlive this test in the static
    // layer.
    LevelManagerTrove::adsLayer = {};
}

TEST_F(ChallengeTest, MissOutGoesBackToTheListOfItsMode) {
    const struct {
        GameMode mode;
        const char* failEvent;
    } cases[] = {{GameMode::CH_Special, "CHSP_LVL1_F"}, {GameMode::Ch_Hard, "CHHR_LVL1_F"}};
    for (const auto& c : cases) {
        Launch();
        const bool special = c.mode == GameMode::CH_Special;
        Ch_ChallengeLevelManager& m = special ? static_cast<Ch_ChallengeLevelManager&>(*Special())
                                              : static_cast<Ch_ChallengeLevelManager&>(*Hard());
        TapLevel(m, c.mode, 0);
        // A special level is loaded only after five seconds, while a hard one starts loading
        // almost at once.
        Seconds(special ? 5.f : 0.1f);
        UntilLevel(2.f);
        Seconds(2.1f);
        PressStart();
        // Behind the level the tab shows the other list, so the switch back is seen.
        SwitchChallengeList(special ? GameMode::Ch_Hard : GameMode::CH_Special);
        // Called directly because a hard level has no countdown that could run out, which lets
        // both modes take the same path here.
        m.OfferTimeByVideo();
        ASSERT_TRUE(Active(m.FailPanel));
        m.TimeOfferFrame.Resolve()->Find("GiveUpButton")->GetComponent<eng::ui::Button>()->Click();
        Frames(1);
        EXPECT_FALSE(Active(m.FailPanel));
        EXPECT_EQ(Holder(), nullptr) << "the level is still there";
        EXPECT_TRUE(Active(Ui().HomeUIPanels));
        EXPECT_TRUE(Active(Ui().lowerBar_Buttons));
        // Exactly one list may show, and it must be the one the level came from.
        EXPECT_EQ(Active(Ui().Ch_SpecialPanel), special);
        EXPECT_EQ(Active(Ui().Ch_HardPanel), !special);
        EXPECT_EQ(analytics.Count(c.failEvent), 1);
        // The panel is ready for the next time-out: the offer frame first.
        EXPECT_TRUE(m.TimeOfferFrame.Resolve()->ActiveSelf());
        // The fail panel around both frames is closed by now, so Active would say false for either
        // of them; their own switches are what the next time-out starts from.
        EXPECT_FALSE(m.PlayVideoFrame.Resolve()->ActiveSelf());
        // Both cases expect exactly one event, so the run and the recorded events are cleared
        // between them.
        run.reset();
        analytics.events.clear();
    }
}

TEST_F(ChallengeTest, ASecondSpecialLevelStillOffersTimeOnce) {
    Launch();
    Ch_SpecialLevelManager& sp = *Special();
    // The second round starts a special level again in the same run. A time-out handled twice must
    // look no different from one handled once.
    for (int round = 0; round < 2; ++round) {
        TapLevel(sp, GameMode::CH_Special, 0);
        Seconds(5.f);
        UntilLevel(2.f);
        Seconds(2.1f);
        PressStart();
        Seconds(sp.totalTime.at(0) + 0.2f);
        ASSERT_TRUE(Active(sp.FailPanel)) << round;
        // The second subscription opens the same panel on the same frame.
        EXPECT_TRUE(Active(sp.TimeOfferFrame)) << round;
        EXPECT_FALSE(Active(sp.PlayVideoFrame)) << round;
        sp.MissOutBtn();
        Frames(1);
    }
    // One miss-out per round gives two events; a handler that reported twice would give more.
    EXPECT_EQ(analytics.Count("CHSP_LVL1_F"), 2);
}

TEST_F(ChallengeTest, GoingHomeDuringTheSpecialLoadLoadsNothing) {
    Launch();
    TapLevel(*Special(), GameMode::CH_Special, 0);
    // Home is pressed inside the five-second wait. The six seconds after it run past the moment
    // the level would have been loaded, so a load that was merely delayed would be caught.
    Seconds(2.f);
    Ui().BackToHome();
    Seconds(6.f);
    EXPECT_EQ(Holder(), nullptr);
    EXPECT_FALSE(InfoPanelShown());
    EXPECT_TRUE(Logged("special level 0 no longer wanted"));
}

TEST_F(ChallengeTest, ALevelWonJustBeforeTheClockRunsOutOffersNoTime) {
    Launch();
    Ch_SpecialLevelManager& sp = *Special();
    TapLevel(sp, GameMode::CH_Special, 0);
    Seconds(5.f);
    UntilLevel(2.f);
    Seconds(2.1f);
    PressStart();
    Seconds(1.5f);
    ASSERT_EQ(Run().gameStatus, GameStatus::PLAYING);
    FindAll();
    // Less time left than the level-end delay takes.
    Timer().timerRemaining = 0.3f;
    // Long enough for both the 0.3 s on the clock and the level-end delay to pass. The win has to
    // stand whichever of them ends first.
    Seconds(2.5f);
    EXPECT_FALSE(Active(sp.FailPanel));
    EXPECT_EQ(run->engine->Scenes().ActiveScene()->FindObjectOfType<GameManager>()->gamestate,
              GameState::LevelComplete);
    // The win on level 0 raises the count from 1 to 2, which opens the second button.
    EXPECT_EQ(store.GetInt("Ch_Sp_MaxPlayed", -1), 2);
    EXPECT_FALSE(Special()->LevelsBtn[1].Resolve()->IsLocked());
}

TEST_F(ChallengeTest, ALevelThatCannotLoadShowsItsCoverAndNoInfoPanel) {
    Launch();
    // Changes the path in the running list after the launch, so that only the load set off by the
    // next tap fails.
    Hard()->withCloudsLevelsPath.at(0) = "levels/NoSuchLevel";
    TapLevel(*Hard(), GameMode::Ch_Hard, 0);
    // Past the one second after which a hard level's panel would normally be up, so its absence
    // means something.
    Seconds(2.f);
    EXPECT_FALSE(InfoPanelShown());
    EXPECT_TRUE(Active(Ui().loadingPanel));
    EXPECT_EQ(Ui().loadingMessage.Resolve()->GetText(), kLevelLoadFailedMessage);
    EXPECT_TRUE(Logged("no info panel"));
    // The saved progress of the list is untouched.
    EXPECT_EQ(store.GetInt("Ch_Hard_MaxPlayed", -1), 1);
}

TEST_F(ChallengeTest, ALevelWithoutAuthoredTimeUsesTheLastLimit) {
    Launch();
    Ch_SpecialLevelManager& sp = *Special();
    ASSERT_FALSE(sp.totalTime.empty());
    EXPECT_FLOAT_EQ(sp.TimeLimit(0), sp.totalTime[0]);
    // Index 99 is beyond the list and -1 is before it; both fall back to the last authored limit
    // instead of reading outside the list.
    EXPECT_FLOAT_EQ(sp.TimeLimit(99), sp.totalTime.back());
    EXPECT_FLOAT_EQ(sp.TimeLimit(-1), sp.totalTime.back());
    EXPECT_TRUE(Logged("no time limit for level 99"));
}

TEST_F(ChallengeTest, ALevelStartedAfterASpecialLevelShowsNoCountdownBar) {
    const struct {
        const char* what;
        // The table is built before any run exists. Being functions, the entries look up the
        // static instances only when called, after Launch has created them.
        void (*start)();
    } cases[] = {
        {"regular", [] { SimpleLevels_LevelManager::Instance->SetlevelByCountSimple(0); }},
        {"word", [] { LevelManagerWordMode::Instance->SetlevelByCountSimple(WordLevelNumber(0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        TapLevel(*Special(), GameMode::CH_Special, 0);
        Seconds(5.f);
        UntilLevel(2.f);
        Seconds(2.1f);
        PressStart();
        Seconds(1.f);
        // The bar has to be seen first, or its absence at the end would prove nothing.
        ASSERT_TRUE(Active(Ui().Ch_SpParent));
        Ui().BackToHome();
        // The old level must be gone before the next wait, since UntilLevel would otherwise accept
        // it as the new one.
        Frames(2);
        c.start();
        UntilLevel(3.f);
        Seconds(3.5f);
        ASSERT_EQ(Run().gameStatus, GameStatus::PLAYING);
        // Checked only once the next level is being played, so a bar that came back when play
        // started would be caught as well.
        EXPECT_FALSE(Active(Ui().Ch_SpParent));
        EXPECT_FALSE(Active(Ui().Ch_HardParent));
        run.reset();
    }
}

}  // namespace
}  // namespace trove
