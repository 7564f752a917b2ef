/*
 * Drives GameManager inside the real gameplay scene: choosing a mode, switching states, and the
 * Next and Retry buttons that reload the scene. The fixture prepares a store that skips
 * first-launch setup, launches the scene and runs a frame before each test. A reload replaces the
 * GameManager, so the button tests keep a handle to the old one, run some frames, and then look at
 * the new instance and at the store, which outlives both.
 */
#include "FirstLaunchTestUtil.h"

#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/modes/LevelSelectionScript.h"

using first_launch::FirstLaunchTest;
using first_launch::GameRun;
using trove::GameManager;
using trove::GameMode;
using trove::GameState;

namespace {

// The real gameplay scene for a player who has finished the tutorial.
class GameManagerTest : public FirstLaunchTest {
  protected:
    // Both keys must be in the store before Launch, since the scene reads it as it wakes; with
    // GameVersion1 present, GameData leaves the saved progress alone.
    void SetUp() override {
        FirstLaunchTest::SetUp();
        store.SetInt("TutorialPlayed", 1);
        store.SetInt("GameVersion1", 1);
        run_ = std::make_unique<GameRun>(store);
        run_->Launch(trove::kGamePlayScene);
        run_->Frames(1);
        ASSERT_NE(GameManager::instance, nullptr);
    }
    // The run was built over the fixture's store, so it is destroyed before the base class tears
    // down.
    void TearDown() override {
        run_.reset();
        FirstLaunchTest::TearDown();
    }
    // Looks the instance up on each call. After a reload it refers to a different object, so a
    // reference kept from before must not be used.
    GameManager& gm() { return *GameManager::instance; }
    // Four distinct stand-in handles: only their identity matters to SetGameMode.
    void FillLevelManagers() {
        for (uint32_t i = 0; i < 4; ++i)
            gm().levelManagers[i] =
                eng::Handle<trove::LevelManager>(&run_->engine->GetRegistry(), {1000 + i, 1});
    }

    std::unique_ptr<GameRun> run_;
};

}  // namespace

// Each mode maps to its own slot, and a value outside the enum, 9 here, falls back to slot 0.
TEST_F(GameManagerTest, SetGameModePicksTheModesManagerAndStartsPlayWithoutTouchingTheMode) {
    FillLevelManagers();
    int starts = 0;
    gm().gameStarFuncEvent.Add([&] { ++starts; });
    const std::pair<GameMode, size_t> cases[] = {{GameMode::Regular, 0},
                                                 {GameMode::Premium, 1},
                                                 {GameMode::CH_Special, 2},
                                                 {GameMode::Ch_Hard, 3},
                                                 {static_cast<GameMode>(9), 0}};
    int expectedStarts = 0;
    for (const auto& [mode, index] : cases) {
        // Put back to a known mode each round, so a write by SetGameMode would show, for instance
        // as Regular in the first row.
        gm().gamemode = GameMode::Ch_Hard;
        // Leaves play first, so the GamePlay state checked below can only come from SetGameMode.
        gm().SetMainMenuState();
        gm().SetGameMode(mode);
        EXPECT_EQ(gm().CurrentLevelManager, gm().levelManagers[index]) << static_cast<int>(mode);
        EXPECT_EQ(gm().gamemode, GameMode::Ch_Hard) << "SetGameMode never writes gamemode";
        EXPECT_EQ(gm().gamestate, GameState::GamePlay);
        // The expected total grows by one per round, so the start event must fire exactly once for
        // each call, the fallback mode included.
        EXPECT_EQ(starts, ++expectedStarts);
    }
}

TEST_F(GameManagerTest, StateSettersAndTestsAgree) {
    using Setter = void (GameManager::*)();
    using Test = bool (GameManager::*)() const;
    const struct {
        Setter set;
        GameState state;
        Test test;
    } cases[] = {
        {&GameManager::SetMainMenuState, GameState::MainMenu, &GameManager::IsMainMenuState},
        {&GameManager::SetGamePlayState, GameState::GamePlay, &GameManager::IsGamePlayState},
        {&GameManager::SetGameOverState, GameState::GameOver, &GameManager::IsGameOverState},
        {&GameManager::SetLevelCompleteState, GameState::LevelComplete, &GameManager::IsLevelCompleteState}};
    for (const auto& c : cases) {
        (gm().*c.set)();
        EXPECT_EQ(gm().gamestate, c.state);
        // Asks all four state tests after each setter; just the one for the state that was set may
        // answer true.
        for (const auto& other : cases) EXPECT_EQ((gm().*other.test)(), other.state == c.state);
    }
    gm().SetLevelCompleteState();
    // Nothing in this test subscribes to the event, so the change from LevelComplete to MainMenu
    // comes from GameManager's own listener.
    gm().gameResetFuncEvent.Invoke();  // GameReset listens from creation
    EXPECT_TRUE(gm().IsMainMenuState());
}

// The answer is the number of unlocked entries before the first locked one, but at least 1. An
// empty map and one whose first entry is locked both give 1, and four open entries give 4. In the
// last case the open entry after a locked one is not reached, so the result is 1 and not 2 or 3.
TEST_F(GameManagerTest, LatestUnlockedLevelWalksTheMapUntilTheFirstLockedEntry) {
    auto& map =
        run_->engine->Scenes().ActiveScene()->CreateObject("Map").AddComponent<trove::LevelSelectionScript>();
    const auto level = [](int id, bool locked) {
        trove::levelData d;
        d.levelID = id;
        d.isLocked = locked;
        return d;
    };
    const struct {
        std::vector<trove::levelData> levels;
        int expected;
    } cases[] = {{{}, 1},
                 {{level(0, true), level(1, false)}, 1},
                 {{level(0, false)}, 1},
                 {{level(0, false), level(1, false), level(2, true)}, 2},
                 {{level(0, false), level(1, false), level(2, false), level(3, false)}, 4},
                 {{level(0, false), level(1, true), level(2, false)}, 1}};
    for (const auto& c : cases) {
        map._levelsData = c.levels;
        EXPECT_EQ(map.LatestUnlockedLevel(), c.expected) << c.levels.size() << " levels";
    }
}

// Starts from 4 and 9 because the two numbers are saved separately and need not match: they become
// 5 and 10, each from its own value.
TEST_F(GameManagerTest, NextBtnAdvancesBothNumbersByOneAndReloads) {
    trove::GameData::instance->SetLevelNumber(4);
    trove::GameData::instance->SetLevelNumberIndex(9);
    // The map's frontier is the level after the one just played (saved as the map hides); the
    // reload leads on into it.
    ASSERT_NE(trove::LevelSelectionScript::instance, nullptr);
    trove::LevelSelectionScript::instance->currentUnlockedNumber = 5;
    gm().SetGamePlayState();
    bool reset = false;
    gm().gameResetFuncEvent.Add([&] { reset = true; });
    eng::Handle<GameManager> old(&gm());

    gm().NextBtn();
    EXPECT_EQ(store.GetInt("Level"), 5);
    EXPECT_EQ(store.GetInt("LevelsIndex"), 10);
    EXPECT_TRUE(reset);
    // The reload has not happened yet at this point, so the old manager can still be read and is
    // already back in the main menu state.
    EXPECT_TRUE(old->IsMainMenuState());
    run_->Frames(2);
    // The handle turns false once its object is gone, which tells a real reload from a manager
    // that was merely reset.
    EXPECT_FALSE(old) << "the scene was loaded anew";
    ASSERT_NE(GameManager::instance, nullptr);
    // Read again after the reload, as waking the new scene must not advance the numbers a second
    // time.
    EXPECT_EQ(store.GetInt("Level"), 5);
    EXPECT_EQ(store.GetInt("LevelsIndex"), 10);
    EXPECT_TRUE(GameManager::instance->IsGamePlayState()) << "the frontier card started";
    // The flag belongs to the class and so outlives the scene. It has to be cleared once used, or
    // the next reload would start a level too.
    EXPECT_FALSE(GameManager::playFrontierAfterReload);
}

// With the frontier past the last card there is no level to lead on into: 5 in the test above
// starts play, while 6 leaves the new manager in the main menu. The saved frontier stays at 6.
TEST_F(GameManagerTest, NextAfterTheLastLevelOfTheMapStaysOnTheHomeScreen) {
    ASSERT_NE(trove::LevelSelectionScript::instance, nullptr);
    trove::LevelSelectionScript::instance->currentUnlockedNumber = 6;  // every card completed
    gm().SetGamePlayState();
    gm().NextBtn();
    run_->Frames(2);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_TRUE(GameManager::instance->IsMainMenuState());
    EXPECT_EQ(store.GetInt("Level_Unlocked_"), 6);
}

// Retry also resets and reloads, but leaves Level at 2 and comes back in the main menu state
// instead of starting a level.
TEST_F(GameManagerTest, RetryBtnReloadsTheSameLevel) {
    trove::GameData::instance->SetLevelNumber(2);
    bool reset = false;
    gm().gameResetFuncEvent.Add([&] { reset = true; });
    eng::Handle<GameManager> old(&gm());
    gm().RetryBtn();
    run_->Frames(2);
    EXPECT_TRUE(reset);
    EXPECT_FALSE(old);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->gamestate, GameState::MainMenu);
    EXPECT_EQ(store.GetInt("Level"), 2);
}

TEST_F(GameManagerTest, LoadSceneFunctionLoadsByName) {
    gm().LoadSceneFunction(trove::kSplashScene);
    run_->Frames(1);
    EXPECT_EQ(run_->ActiveSceneName(), trove::kSplashScene);
    // The splash scene has no manager of its own, so the instance must be null once the gameplay
    // scene is gone.
    EXPECT_EQ(GameManager::instance, nullptr);
}
