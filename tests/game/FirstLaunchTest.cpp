/*
 * Plays the app's start-up from the splash to the game scene and checks what the player sees and
 * what the settings store holds afterwards. A GameRun stands for one process, and runs on the same
 * store stand for relaunches, so state passes between them through that store. Tests usually
 * launch, run one frame so that the splash starts, act on it, and then count frames until the game
 * scene is active. The order matters: on a first run the splash wipes the store as it starts, so
 * settings meant to survive are written after that frame.
 */
#include "FirstLaunchTestUtil.h"

#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/AppConfig.h"
#include "game/shell/MyLoading.h"
#include "game/shell/Splash.h"

#include <climits>

using first_launch::FirstLaunchTest;
using first_launch::GameRun;
using trove::GameManager;
using trove::GameState;
using KeyValues = std::vector<std::pair<std::string, std::string>>;

namespace {

constexpr const char* kConsentPanel = "SplashCanvas/ConsentPanel";
// Ends in a slash so that a button's name can be appended directly.
constexpr const char* kCard = "SplashCanvas/ConsentPanel/Card/";

// Calls the button's click directly, with no pointer input or position involved; TapUi is the one
// that goes through the input. A failed ASSERT leaves only this helper, and the test goes on.
void Tap(GameRun& run, const std::string& path) {
    auto* button = run.Get<eng::ui::Button>(path);
    ASSERT_NE(button, nullptr) << path;
    button->Click();
}

// A finger tap on the centre of a UI element, through the engine's input like a person's.
void TapUi(GameRun& run, const std::string& path) {
    auto* rect = run.Get<eng::ui::RectTransform>(path);
    ASSERT_NE(rect, nullptr) << path;
    const glm::vec2 centre = rect->ScreenRect().Center();
    // Press and release each get a frame of their own, so the UI handles them as two separate
    // events at the same point.
    run.engine->GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 1, centre});
    run.Frames(1);
    run.engine->GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 1, centre});
    run.Frames(1);
}

// True only if the object and all its parents are active. A path that is not found also gives
// false, so a mistyped path would satisfy an EXPECT_FALSE.
bool Active(GameRun& run, const std::string& path) {
    eng::GameObject* o = run.Find(path);
    return o && o->ActiveInHierarchy();
}

}  // namespace

TEST_F(FirstLaunchTest, FreshStoreEndsInTheFirstLevelWithTheFirstRunDefaults) {
    GameRun run(store);
    run.Launch();
    const int frames = run.FramesUntilScene(trove::kGamePlayScene, 7.f);
    // FramesUntilScene gives -1 on a timeout, so this has to hold before the count is compared
    // with 300.
    ASSERT_GT(frames, 0) << "still in " << run.ActiveSceneName() << " after 7 s";
    EXPECT_GE(frames, 300) << "without a launch ad the start-up holds the game scene 5 s after its hand-off";
    run.Frames(1);  // the scene's first frame: GameManager starts

    // The missions' first day starts and its four missions are drawn at once; what they drew is
    // random, so those keys are checked for their shape and the rest exactly.
    // The shop's first day rolls its offers: which ones, and how many units, are the dice's.
    KeyValues missions, rest;
    int rolled = 0;
    for (const auto& kv : Saved()) {
        const std::string& k = kv.first;
        // Rolled keys are counted and dropped, since neither the offers nor their quantities can
        // be known beforehand.
        if (k.starts_with("Order") || k.starts_with("ShopQuantity")) {
            ++rolled;
            continue;
        }
        // "TotalClaimed" also ends in "Claimed" but has a fixed value, so it is kept out of the
        // missions. "Claimed0" to "Claimed3" end in a digit and go to the exact list by
        // themselves.
        const bool mission = k.ends_with("RandomizedNum") || k.ends_with("quantityToGiven") ||
                             k.ends_with("CurrentQuantity") || k.ends_with("isCompleted") ||
                             (k.ends_with("Claimed") && k != "TotalClaimed") || k == "TotalCompleted" ||
                             k == "Chest1" || k == "Chest2";
        if (mission) {
            missions.push_back(kv);
        } else {
            rest.push_back(kv);
        }
    }
    int rows = 0;
    for (const auto& [key, value] : missions) {
        if (key.ends_with("RandomizedNum")) ++rows;
        // Progress and totals must start at zero whichever missions were drawn; the drawn numbers
        // and the quantities asked for are left unchecked.
        if (key == "TotalCompleted" || key == "Chest1" || key == "Chest2" ||
            key.ends_with("CurrentQuantity")) {
            EXPECT_EQ(value, "0") << key;
        }
    }
    // A drawn mission saves one RandomizedNum key, so counting those counts the missions.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(rolled, 8) << "an offer and a count for each of the four slots";
    // Saved() is sorted by key and the split keeps that order, so a new key has to be added at its
    // sorted place. Capitals sort before the underscore: "LevelOrderPrefs" comes before
    // "Level_Progress_0". An extra key in the store fails the comparison just as a missing one
    // does.
    EXPECT_EQ(rest,
              (KeyValues{// Today's missions are drawn.
                         {"CanInitializeData", "1"},
                         // The shop's roll exists, nothing of it taken.
                         {"CanInitializeDatafor_Shop_Manager", "1"},
                         // The challenge managers open their first level of each list.
                         {"Ch_Hard_MaxPlayed", "1"},
                         {"Ch_Sp_MaxPlayed", "1"},
                         {"Claimed0", "0"},
                         {"Claimed1", "0"},
                         {"Claimed2", "0"},
                         {"Claimed3", "0"},
                         {"Coins", "0"},
                         // The power-up bar: the chest tutorial has not run, no timer power-ups yet.
                         {"CompassTutorialPlayed", "0"},
                         {"DateChecked", "0"},
                         {"DateCheckedfor_Shop_Manager", "0"},
                         {"DayIsStarted0", "0"},
                         {"DayIsStartedfor_Shop_Manager0", "0"},
                         {"FT", "1"},
                         {"FirstAppOpen", "0"},
                         {"GameVersion1", "1"},
                         {"LastCheckedDate", "2026-01-01 00:00:00"},
                         {"LastCheckedDatefor_Shop_Manager", "2026-01-01 00:00:00"},
                         {"Level", "0"},
                         // Frozen by the regular level manager as it starts the first level of the order.
                         {"LevelOrderPrefs", "CityBeach,CityPark,MiceWorld,Island,CutiePie,Room"},
                         // The level map's defaults: nothing found of any card, the frontier on the first.
                         {"Level_Progress_0", "0"},
                         {"Level_Progress_1", "0"},
                         {"Level_Progress_2", "0"},
                         {"Level_Progress_3", "0"},
                         {"Level_Progress_4", "0"},
                         {"Level_Progress_5", "0"},
                         {"Level_Progress_Total_0", "1"},
                         {"Level_Progress_Total_1", "1"},
                         {"Level_Progress_Total_2", "1"},
                         {"Level_Progress_Total_3", "1"},
                         {"Level_Progress_Total_4", "1"},
                         {"Level_Progress_Total_5", "1"},
                         {"Level_Unlocked_", "0"},
                         // The ads layer's count of this launch, kept through the first-run wipe.
                         {"SDKsessionNumber", "1"},
                         {"TIMER", "0"},
                         // The new day's missions start unclaimed.
                         {"TotalClaimed", "0"},
                         // The sound manager switches haptics on for a new player.
                         {"Vibrate", "1"}}));
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->gamestate, GameState::GamePlay);
    EXPECT_EQ(GameManager::instance->gamemode, trove::GameMode::Regular);
    EXPECT_EQ(trove::GameData::instance->GetLevelNumber(), 0);
    EXPECT_NE(run.Find("Level Parent"), nullptr) << "the regular level manager took over";
    // The home screen never shows on a first run, and it is not the main menu.
    EXPECT_FALSE(Active(run, "HomeCanvas/HomeUIPanels"));
    EXPECT_FALSE(Active(run, "HomeCanvas/LowerBar"));
    EXPECT_EQ(analytics.Count("MainMenu"), 0);
}

// One state of the tutorial flag at the second launch. With setTutorial false the key stays absent
// and tutorialPlayed is not used; wiped tells which of the two expected stores applies.
struct RelaunchCase {
    const char* name;
    bool setTutorial;
    int tutorialPlayed;
    bool wiped;
};

class Relaunch : public FirstLaunchTest, public ::testing::WithParamInterface<RelaunchCase> {};

TEST_P(Relaunch, WipesTheStoreUntilTheTutorialWasFinished) {
    const RelaunchCase& c = GetParam();
    {
        // The first process is closed by this scope before the second starts, leaving the store a
        // real first run would leave.
        GameRun first(store);
        first.Launch();
        ASSERT_GT(first.FramesUntilScene(trove::kGamePlayScene, 7.f), 0);
        first.Frames(1);
    }
    store.SetInt("Coins", 77);
    store.SetString("Note", "kept?");
    // Removed so that the second launch has to create it again; it is expected back in both
    // outcomes.
    store.DeleteKey("FirstAppOpen");
    if (c.setTutorial) store.SetInt("TutorialPlayed", c.tutorialPlayed);
    // Taken after the edits above, so it is exactly what the second launch finds.
    const KeyValues before = Saved();

    GameRun second(store);
    second.Launch();
    // Stopping after one frame matters: the game scene would write its own defaults and hide what
    // the splash did.
    second.Frames(1);  // the splash starts
    if (c.wiped) {
        // The launch count is the app's, not the player's: it goes on through the wipe.
        EXPECT_EQ(Saved(), (KeyValues{{"FT", "1"}, {"FirstAppOpen", "0"}, {"SDKsessionNumber", "2"}}));
    } else {
        KeyValues expected = before;
        expected.emplace_back("FirstAppOpen", "0");  // only created when missing
        // A flag out of its 0/1 range is read as the nearest one and saved so.
        for (auto& [key, value] : expected) {
            // In the TutorialTwo case the store held "2" and must now hold "1"; in TutorialDone
            // this changes nothing.
            if (key == "TutorialPlayed") value = "1";
            // The ads layer counts the second launch.
            if (key == "SDKsessionNumber") value = "2";
        }
        // FirstAppOpen was appended at the end, while Saved() comes sorted by key.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Saved(), expected);
    }
}

// A negative flag is clamped to 0 and wipes like an unfinished tutorial; 2 and INT_MAX are clamped
// to 1 and keep the store. The names become part of the test names, where GoogleTest does not
// accept spaces or punctuation such as dashes.
INSTANTIATE_TEST_SUITE_P(FirstLaunch, Relaunch,
                         ::testing::Values(RelaunchCase{"TutorialMissing", false, 0, true},
                                           RelaunchCase{"TutorialZero", true, 0, true},
                                           RelaunchCase{"TutorialNegative", true, -1, true},
                                           // Out of the flag's range: read as the nearest flag, 1,
                                           // so a damaged flag never wipes a player's progress.
                                           RelaunchCase{"TutorialTwo", true, 2, false},
                                           RelaunchCase{"TutorialIntMax", true, INT_MAX, false},
                                           RelaunchCase{"TutorialDone", true, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstLaunchTest, LaterRunsShowTheHomeScreenAndSendMainMenuOncePerProcess) {
    // A finished tutorial makes this a later run: the store is kept and the home screen is shown.
    store.SetInt("TutorialPlayed", 1);
    store.SetInt("GameVersion1", 1);
    store.SetInt("Level", 3);
    GameRun run(store);
    // Slowed on purpose, so that the check for a scale of 1 below shows that the game scene puts
    // it back.
    run.engine->GetTime().SetTimeScale(0.1f);
    run.Launch();
    // The start-up's 5 s before the game scene are game time, ten times longer at this speed.
    ASSERT_GT(run.FramesUntilScene(trove::kGamePlayScene, 60.f), 0);
    run.Frames(1);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->gamestate, GameState::MainMenu);
    EXPECT_EQ(run.engine->GetTime().TimeScale(), 1.f);
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_TRUE(Active(run, "HomeCanvas/HomeUIPanels"));
    EXPECT_EQ(analytics.Count("MainMenu"), 1);

    // Loads the game scene again within the same process, so what is kept per process must survive
    // while the scene is built anew.
    GameManager::instance->RetryBtn();
    run.Frames(2);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->gamestate, GameState::MainMenu);
    EXPECT_EQ(analytics.Count("MainMenu"), 1) << "a reload in the same process does not send it again";
}

TEST_F(FirstLaunchTest, LoadingBarShowsFullAtNinetyPercentBeforeTheSwitch) {
    GameRun run(store);
    run.Launch();
    auto* loading = run.Get<trove::MyLoading>("Splash");
    auto* fill = run.Get<eng::ui::Image>("SplashCanvas/Loading/LoadingBar/Fill");
    ASSERT_TRUE(loading && fill);
    // Both components belong to the splash scene and go away with it in the switch. The handles
    // then test false, where the raw pointers would dangle.
    eng::Handle<trove::MyLoading> handle(loading);
    eng::Handle<eng::ui::Image> fillHandle(fill);

    // Shared ownership keeps the operation readable after the component that started it is gone.
    std::shared_ptr<eng::AsyncOperation> op;
    float lastFill = 0.f;
    bool fullWhileHeld = false;
    for (int i = 0; i < 420 && run.ActiveSceneName() == trove::kSplashScene; ++i) {
        run.Frames(1);
        // The switch can happen inside the frame just run, so the handles are tested again before
        // they are used.
        if (!handle || !fillHandle) break;
        // True once, on the first frame that shows an operation; `op` then stays set.
        if (!op && handle->asyncOperation) {
            op = handle->asyncOperation;
            EXPECT_FALSE(op->allowSceneActivation) << "activation is held back until the bar is full";
            handle->LoadScene();  // a second call while loading changes nothing
            EXPECT_EQ(handle->asyncOperation, op);
        }
        const float f = fillHandle->fillAmount;
        EXPECT_GE(f, lastFill) << "the bar never goes back";
        lastFill = f;
        // The moment under test: the bar is full while the load is still waiting to be activated.
        // Progress may read only 0.9 here, because the last part belongs to the activation.
        if (op && !op->IsDone() && f == 1.f) {
            EXPECT_GE(op->Progress(), 0.9f);
            fullWhileHeld = true;
        }
    }
    ASSERT_TRUE(op) << "the load never started";
    // The check in the loop runs only if that moment occurs, so the flag makes sure that it did.
    EXPECT_TRUE(fullWhileHeld) << "the bar was never full before the scene switched";
    EXPECT_EQ(run.ActiveSceneName(), trove::kGamePlayScene);
}

// The button's name is also its object name under the card, and grantValue is what tapping it must
// save.
struct AnswerCase {
    const char* button;
    int grantValue;
};

class ConsentAnswer : public FirstLaunchTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ConsentAnswer, ClosesThePanelWritesTheAnswerAndLoadsTheGame) {
    GameRun run(store);
    run.Launch();
    // Ten frames let the splash start but stay far below the 1.5 s after which the load would
    // begin.
    run.Frames(10);
    TapUi(run, "SplashCanvas/PrivacyChoices");  // CheckConsent: never asked before
    // The default of -1 tells a saved 0 from a missing key.
    EXPECT_EQ(store.GetInt("Consents", -1), 0);
    EXPECT_TRUE(Active(run, kConsentPanel));
    EXPECT_FALSE(Active(run, "SplashCanvas/Loading"));

    // Twice the 1.5 s wait, so the load would have begun if the panel did not hold it.
    run.Seconds(3.f);
    EXPECT_EQ(run.ActiveSceneName(), trove::kSplashScene) << "the open panel holds the load";
    // Opening the panel marks the question as asked but must not record an answer.
    EXPECT_FALSE(store.HasKey("ConsentGrantValue"));

    TapUi(run, std::string(kCard) + GetParam().button);
    // Read right after the tap, before the panel has finished closing: the answer does not wait
    // for the animation.
    EXPECT_EQ(store.GetInt("ConsentGrantValue", -1), GetParam().grantValue);
    EXPECT_TRUE(Active(run, "SplashCanvas/Loading"));
    run.Seconds(0.4f);
    EXPECT_FALSE(Active(run, kConsentPanel)) << "hidden once it has shrunk away";
    EXPECT_EQ(run.ActiveSceneName(), trove::kSplashScene) << "the answer restarts the 1.5 s wait";
    EXPECT_GT(run.FramesUntilScene(trove::kGamePlayScene, 2.f), 0);
    EXPECT_EQ(store.GetInt("ConsentGrantValue", -1), GetParam().grantValue) << "the game keeps the answer";
}

INSTANTIATE_TEST_SUITE_P(FirstLaunch, ConsentAnswer,
                         ::testing::Values(AnswerCase{"Accept", 1}, AnswerCase{"NoThanks", 0}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(FirstLaunchTest, CheckConsentOnceAskedOnlyRestartsTheLoad) {
    GameRun run(store);
    run.Launch();
    run.Frames(1);
    // Written after the first frame because the splash wipes a first-run store as it starts; set
    // any earlier, the value would be lost.
    store.SetInt("Consents", 0);
    run.Seconds(1.f);
    run.Get<trove::Splash>("Splash")->CheckConsent();
    EXPECT_FALSE(Active(run, kConsentPanel));
    EXPECT_TRUE(Active(run, "SplashCanvas/Loading"));
    // Now 2 s after the launch but only 1 s after CheckConsent, so the 1.5 s wait has passed only
    // if counted from the launch.
    run.Seconds(1.f);
    EXPECT_EQ(run.ActiveSceneName(), trove::kSplashScene) << "the wait started again";
    EXPECT_GT(run.FramesUntilScene(trove::kGamePlayScene, 4.f), 0);
}

TEST_F(FirstLaunchTest, TrackingAnswersWriteGrantAndMarkTheQuestionAsked) {
    // Both runs share the store and the refusal comes second, so its 0 cannot be a leftover of the
    // 1 saved before.
    for (const auto& [accept, grant] : {std::pair{true, 1}, std::pair{false, 0}}) {
        GameRun run(store);
        run.Launch();
        run.Frames(1);
        auto* splash = run.Get<trove::Splash>("Splash");
        ASSERT_NE(splash, nullptr);
        accept ? splash->AcceptIosATT() : splash->RejectIosATT();
        EXPECT_EQ(store.GetInt("ConsentGrantValue", -1), grant);
        EXPECT_EQ(store.GetInt("Consents", -1), 0);
    }
}

TEST_F(FirstLaunchTest, SplashShowsTheVersionAndOpensTheAuthoredPages) {
    // The version differs from GameRun's default of "1.0.0", so the text must come from the
    // version given here.
    GameRun run(store, TROVE_ASSETS, "2.7.1");
    run.Launch();
    run.Frames(1);
    auto* version = run.Get<eng::ui::Text>("SplashCanvas/VersionText");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetText(), "2.7.1");

    const trove::AppConfig config = trove::LoadAppConfig(*run.engine);
    // Both pages must be present, or two empty strings could match each other below.
    ASSERT_FALSE(config.privacyPolicyUrl.empty());
    ASSERT_FALSE(config.termsUrl.empty());
    // Opens the consent panel that holds the two page buttons.
    run.Get<trove::Splash>("Splash")->CheckConsent();
    Tap(run, std::string(kCard) + "PrivacyPolicy");
    Tap(run, std::string(kCard) + "Terms");
    EXPECT_EQ(run.platform.OpenedUrls(),
              (std::vector<std::string>{config.privacyPolicyUrl, config.termsUrl}));
}

TEST_F(FirstLaunchTest, MissingConfigStillLaunchesWithoutPages) {
    // The directory does not exist, so the config cannot be read, and the start-up has to go on
    // without it.
    GameRun run(store, ::testing::TempDir() + "/no-such-assets");
    run.Launch();
    EXPECT_TRUE(Logged("App config"));
    run.Frames(1);
    run.Get<trove::Splash>("Splash")->PrivacyPolicy();
    EXPECT_TRUE(run.platform.OpenedUrls().empty());
    EXPECT_TRUE(Logged("no privacy policy page"));
    // The limit lies below the 5 s hold of a normal first launch, so a start without a config must
    // not be held that long.
    EXPECT_GT(run.FramesUntilScene(trove::kGamePlayScene, 3.f), 0);
}
