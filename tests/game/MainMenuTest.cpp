// The home screen of the real gameplay scene: its tabs, the daily-missions gate, the dots and
// their first-time flags, the ways home from a level, and the events tab's content.

#include "FirstLaunchTestUtil.h"
#include "TestEngine.h"

#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/SavedKeys.h"
#include "game/flow/LevelManager.h"
#include "game/modes/EventsUIManager.h"
#include "game/modes/Shop_Manager.h"
#include "game/modes/mainMenuScript.h"
#include "game/modes/storeScript.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManager.h"
#include "game/play/UIManagerTrove.h"
#include "game/shell/DotSystem.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <unistd.h>

namespace {

using first_launch::FirstLaunchTest;
using first_launch::GameRun;
using trove::GameManager;
using trove::GameMode;
using trove::LowerTab;
using trove::mainMenuScript;
using trove::UIManagerTrove;

// Visible on screen: the object and all its parents are on. An unset handle counts as off.
bool On(const eng::Handle<eng::GameObject>& object) {
    const eng::GameObject* o = object.Resolve();
    return o && o->ActiveInHierarchy();
}

// A dot's own switch: it may sit on a button that is itself hidden (another tab, a remote gate).
bool Lit(const eng::Handle<eng::GameObject>& dot) {
    const eng::GameObject* o = dot.Resolve();
    return o && o->ActiveSelf();
}

class MainMenuTest : public FirstLaunchTest {
  protected:
    // The ads hooks are static and outlive a test, while the lambdas the tests store there capture
    // locals by reference. Clearing them stops a later test from calling into variables that no
    // longer exist.
    void TearDown() override {
        trove::LevelManagerTrove::adsLayer = {};
        FirstLaunchTest::TearDown();
    }

    // "GamePlay" on the home screen of a player past the first level's tutorial.
    void Launch() {
        // Saved before the run starts, so the launch already sees a player who has finished the
        // tutorial.
        store.SetInt("TutorialPlayed", 1);
        // A test that launches twice must reset run first: this assignment builds the new GameRun
        // before it drops the old one, so both would be alive at once.
        run = std::make_unique<GameRun>(store);
        run->Launch(trove::kGamePlayScene);
        run->Frames(2);
        // A missing singleton is recorded here, before Menu() or Ui() dereferences it.
        ASSERT_NE(mainMenuScript::instance, nullptr);
        ASSERT_NE(UIManagerTrove::instance, nullptr);
    }

    mainMenuScript& Menu() { return *mainMenuScript::instance; }
    UIManagerTrove& Ui() { return *UIManagerTrove::instance; }
    GameManager& Game() { return *GameManager::instance; }
    trove::DotSystem& Dots() { return *Game()._dotSystem.Resolve(); }

    // The tab panels by the names the table uses.
    std::map<std::string, eng::GameObject*> Panels() {
        // StorePanel refers to the script and not to its object, so the owner is taken here. The
        // local name hides the fixture's saved store inside this method.
        eng::GameObject* store = Menu().StorePanel ? &Menu().StorePanel.Resolve()->GetGameObject() : nullptr;
        return {{"map", Menu().LevelSelectionPanel.Resolve()},
                {"challenges", Menu().ChallengePanelsGO.Resolve()},
                {"events", Menu().eventPanel.Resolve()},
                {"daily", Menu().DailyTaskPanel.Resolve()},
                {"store", store}};
    }

    // Gives the lower bar's real button, so that a click also proves that the button is wired to
    // its tab.
    eng::ui::Button* TabButton(const std::string& name) {
        return run->Get<eng::ui::Button>("HomeCanvas/LowerBar/" + name);
    }

    std::unique_ptr<GameRun> run;
};

// --- Tabs --------------------------------------------------------------------------------------

struct TabCase {
    const char* name;
    const char* button;  // the tab that runs it, or null for the member itself
    // Called directly only for a row without a button; the other rows must reach it through the
    // click.
    void (mainMenuScript::*open)();
    const char* panel;
    LowerTab tab;
    const char* event;  // analytics event it sends, or null
};

// MainMenuTest already brings in the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class MainMenuTabs : public MainMenuTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(MainMenuTabs, ShowsOnePanelSelectsItsTabAndClosesTheSettings) {
    const TabCase& c = GetParam();
    Launch();
    // Start elsewhere, with the settings open over it, so every change shows.
    (c.tab == LowerTab::Events ? Menu().openStore() : Menu().openEventPanel());
    Menu().settingsPressed();
    // Opening the store or the events tab on the way sends events too. Dropping them lets the
    // count below cover just the tab under test.
    analytics.events.clear();

    if (c.button) {
        eng::ui::Button* button = TabButton(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        button->Click();
    } else {
        (Menu().*c.open)();
    }
    run->Frames(1);

    // Every panel is checked, not just the expected one, so a panel left on from the starting tab
    // fails the case.
    for (const auto& [name, panel] : Panels()) {
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_EQ(panel->ActiveSelf(), name == c.panel) << name;
    }
    EXPECT_TRUE(On(Menu().mainMenuPanelsGO));
    EXPECT_FALSE(On(Menu().SettingsPanel));

    trove::LowerbarItems& bar = *Menu().lowerbarItems.Resolve();
    EXPECT_EQ(bar.Selected(), c.tab);
    const std::pair<eng::Handle<eng::ui::Image>, LowerTab> tabs[] = {
        {bar.shopButton, LowerTab::Shop},
        {bar.homeButton, LowerTab::Home},
        {bar.challengeModeButton, LowerTab::Challenge},
        {bar.eventsButton, LowerTab::Events}};
    // The home button's two looks serve as the reference for all four tabs.
    const eng::Sprite& on = bar.homeButtonSelected;
    const eng::Sprite& off = bar.homeButtonUnSelected;
    // Without this, the size check below could pass with the wrong sprite.
    ASSERT_NE(on.SizeInPixels(), off.SizeInPixels()) << "the two looks must differ to be told apart";
    for (const auto& [handle, which] : tabs) {
        eng::ui::Image* image = handle.Resolve();
        ASSERT_NE(image, nullptr);
        const eng::Sprite& want = which == c.tab ? on : off;
        EXPECT_EQ(image->sprite.texture, want.texture);
        // The image must also take the size of its sprite, or the selected look would be stretched
        // into the other one's frame.
        EXPECT_EQ(eng::ui::RectOf(image->GetGameObject()).Size(), want.SizeInPixels());
    }
    if (c.event) {
        EXPECT_EQ(analytics.Count(c.event), 1) << c.event;
    }
}

// The daily missions have no button in the lower bar, so that row calls the method itself and
// expects Home to be selected. It starts from the events tab, so Home is a real change.
INSTANTIATE_TEST_SUITE_P(
    Table, MainMenuTabs,
    ::testing::Values(
        TabCase{"Map", "homeButton", &mainMenuScript::openLevelSelection, "map", LowerTab::Home, nullptr},
        TabCase{"Challenges", "challengeModeButton", &mainMenuScript::openChellengePanel, "challenges",
                LowerTab::Challenge, "Mode_CHSP"},
        TabCase{"Events", "eventsButton", &mainMenuScript::openEventPanel, "events", LowerTab::Events,
                "EventPanel"},
        TabCase{"Store", "shopButton", &mainMenuScript::openStore, "store", LowerTab::Shop, "Store"},
        TabCase{"DailyMissions", nullptr, &mainMenuScript::open_Daily_Task_Pannel, "daily", LowerTab::Home,
                nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, HomeOpensOnTheMapWithTheChallengesHiddenAndTheRemoteGatedButtonOff) {
    Launch();
    EXPECT_TRUE(On(Menu().LevelSelectionPanel));
    EXPECT_FALSE(On(Menu().ChallengePanelsGO));
    EXPECT_EQ(Menu().lowerbarItems.Resolve()->Selected(), LowerTab::Home);
    // "DailyMissionButtonEnabled" reads false until remote configuration is ready.
    ASSERT_NE(Ui().dailyMissionBtn.Resolve(), nullptr);
    EXPECT_FALSE(On(Ui().dailyMissionBtn));
    EXPECT_NE(Game()._dotSystem.Resolve(), nullptr);
}

TEST_F(MainMenuTest, SettingsButtonAndTheSettingsBackButtonSwapThePanelsAndKeepTheTab) {
    Launch();
    // The store is not the tab the game opens on, so falling back to Home after the settings would
    // show.
    Menu().openStore();
    auto* open = run->Get<eng::ui::Button>("HomeCanvas/HomeUIPanels/SettingsButton");
    auto* back = run->Get<eng::ui::Button>("SettingsCanvas/SettingsPanel/Card/BackButton");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(back, nullptr);

    open->Click();
    run->Frames(1);
    EXPECT_TRUE(On(Menu().SettingsPanel));
    EXPECT_FALSE(On(Menu().mainMenuPanelsGO));
    back->Click();
    run->Frames(1);
    EXPECT_FALSE(On(Menu().SettingsPanel));
    EXPECT_TRUE(On(Menu().mainMenuPanelsGO));
    EXPECT_EQ(Menu().lowerbarItems.Resolve()->Selected(), LowerTab::Shop);
    EXPECT_TRUE(Menu().StorePanel.Resolve()->GetGameObject().ActiveInHierarchy());
}

TEST_F(MainMenuTest, RateOpensTheAppsPublicStorePageOverHttps) {
    Launch();
    // Built from the platform's own application identifier, so the test follows the app's id
    // instead of fixing one.
    const std::string page =
        "https://play.google.com/store/apps/details?id=" + run->platform.ApplicationIdentifier();
    auto* open = run->Get<eng::ui::Button>("HomeCanvas/HomeUIPanels/SettingsButton");
    auto* rate = run->Get<eng::ui::Button>("SettingsCanvas/SettingsPanel/Card/RateButton");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(rate, nullptr);
    // The rate button sits inside the settings panel, so that is opened first, as a player would
    // do.
    open->Click();
    run->Frames(1);
    rate->Click();
    // The full list is compared: one click opens one page and nothing else.
    EXPECT_EQ(run->platform.OpenedUrls(), std::vector<std::string>{page});
    // The level's own rating action opens the same page.
    Ui().rateUs();
    EXPECT_EQ(run->platform.OpenedUrls(), (std::vector<std::string>{page, page}));
}

TEST_F(MainMenuTest, StoreShowsTheCoinBalanceAndFollowsItAndCloses) {
    Launch();
    store.SetInt("Coins", 250);
    Menu().openStore();
    run->Frames(1);
    trove::storeScript& shop = *Menu().StorePanel.Resolve();
    EXPECT_EQ(shop.coinsText.Resolve()->GetText(), "250");
    // Changed in the store behind the shop's back. The text must catch up by the next frame
    // without the panel being reopened.
    store.SetInt("Coins", 310);
    run->Frames(1);
    EXPECT_EQ(shop.coinsText.Resolve()->GetText(), "310");
    shop.closeStore();
    EXPECT_FALSE(shop.GetGameObject().ActiveSelf());
}

TEST_F(MainMenuTest, AShopReRollVideoThatPaysOutCountsForTheWatchVideosMission) {
    // Today's missions, already drawn: the watch-videos mission (pool row 3) first.
    store.SetString("LastCheckedDate", "2026-01-01 00:00:00");
    store.SetInt("CanInitializeData", 1);
    // Position is the mission's place today and value its pool row, so 0RandomizedNum becomes 3
    // and 1RandomizedNum becomes 0.
    const int rows[] = {3, 0, 1, 2};
    for (int i = 0; i < 4; ++i) store.SetInt(std::to_string(i) + "RandomizedNum", rows[i]);
    // A target of 3 is more than the single video watched here, so the count of 1 is progress on a
    // mission that is still open.
    for (const char* kind : {"WatchAds", "Compass", "Magnifier", "CollectThings"})
        store.SetInt(trove::MissionKeysFor(kind).quantityToGiven, 3);
    trove::LevelManagerTrove::adsLayer.showRewarded = [](const std::string&, const std::string&,
                                                         std::function<void()> paid) { paid(); };
    Launch();
    Menu().openStore();
    run->Frames(1);
    trove::Shop_Manager* shop =
        run->engine->Scenes().ActiveScene()->FindObjectOfType<trove::Shop_Manager>(true);
    ASSERT_NE(shop, nullptr);
    shop->WatchAdtoResetShop();
    run->Frames(1);
    EXPECT_EQ(store.GetInt(trove::MissionKeysFor("WatchAds").CurrentQuantity, -1), 1);
}

// The content's top edge against its scroll view's, canvas units (0: the top of the list shows).
float TopGap(const eng::ui::ScrollRect& view) {
    const eng::RectF c = view.content.Resolve()->Rect();
    const eng::RectF v = view.ViewportRect()->Rect();
    // Y grows upwards here, so a top edge is y + h. Content at y -200 with height 300, in a view
    // at 0 with height 100, gives 100 - 100 = 0.
    return (c.y + c.h) - (v.y + v.h);
}

TEST_F(MainMenuTest, MapAndWordListsOpenAtTheirTopAndTheViewScrollsTheOneShown) {
    Launch();
    UIManagerTrove& ui = Ui();
    // One scroll view serves both lists: switching swaps its content, so a content left pointing
    // at the hidden list would scroll the wrong cards.
    eng::ui::ScrollRect* view = ui.regularLevelsScrollView.Resolve();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(ui.simpleLevelsContent.Resolve(), nullptr);
    ASSERT_NE(ui.wordLevelsContent.Resolve(), nullptr);

    ui.Ch_SwitchToWordMode();
    EXPECT_EQ(view->content.Resolve(), &eng::ui::RectOf(*ui.wordLevelsContent.Resolve()));
    EXPECT_NEAR(TopGap(*view), 0.f, 0.5f);
    EXPECT_TRUE(On(ui.wordLevelsContent));
    EXPECT_FALSE(On(ui.simpleLevelsContent));
    // The button on show is the one leading to the other list, so the word list shows the button
    // for the normal levels.
    EXPECT_TRUE(On(ui.NormalLevelsBtn));
    EXPECT_FALSE(On(ui.WordLevelsBtn));

    // Scrolled down the word cards, then back to the map: the regular cards show from the top.
    Menu().openLevelSelection();
    eng::ui::RectTransform& cards = *view->content.Resolve();
    EXPECT_EQ(&cards, &eng::ui::RectOf(*ui.simpleLevelsContent.Resolve()));
    // Moves the cards 700 units up, away from the top. Only a reset when the map is opened again
    // can bring the gap back to 0.
    cards.anchoredPosition.y += 700.f;
    Menu().openChellengePanel();
    Menu().openLevelSelection();
    EXPECT_NEAR(TopGap(*view), 0.f, 0.5f);
    EXPECT_TRUE(On(ui.simpleLevelsContent));
    EXPECT_FALSE(On(ui.wordLevelsContent));
    EXPECT_TRUE(On(ui.WordLevelsBtn));
    EXPECT_FALSE(On(ui.NormalLevelsBtn));
}

// --- Daily-missions gate ------------------------------------------------------------------------

struct GateCase {
    // Saved index of the furthest unlocked level, counted from 0.
    int frontier;
    bool open;
};

class DailyGate : public MainMenuTest, public ::testing::WithParamInterface<GateCase> {};

// The remote "LevelToUnlockDailyMission" answers its in-app default, 2.
TEST_P(DailyGate, OpensAtTheRemoteLevelCountOrSaysHowManyLevelsAreMissing) {
    store.SetInt("Level_Unlocked_", GetParam().frontier);
    Launch();
    Menu().open_Daily_Task_Pannel();
    // Both panels are checked, as the gate must show one and hide the other.
    EXPECT_EQ(On(Menu().DailyTaskMainPanel), GetParam().open);
    EXPECT_EQ(On(Menu().DailyTaskLockedInfoPanel), !GetParam().open);
    if (!GetParam().open) {
        EXPECT_EQ(Menu().DailyTaskLocked_text.Resolve()->GetText(),
                  "Complete 2 levels to unlock daily missions");
    }
    EXPECT_EQ(store.GetInt("Level_Unlocked_", -1), GetParam().frontier)
        << "the gate never moves the frontier";
}

// Level indices start at 0, so a frontier of 1 means two levels and just meets the default of 2.
// Frontier 0 is one short, and 4 lies well past the gate.
INSTANTIATE_TEST_SUITE_P(Frontier, DailyGate,
                         ::testing::Values(GateCase{0, false}, GateCase{1, true}, GateCase{4, true}));

TEST(DailyGateText, WritesTheLevelCountInItsShortestDecimalForm) {
    const std::pair<double, const char*> cases[] = {
        {2.0, "2"}, {2.5, "2.5"}, {10.0, "10"}, {0.1, "0.1"}, {-3.0, "-3"}};
    // Whole numbers drop the decimal point, while fractions keep only the digits they need.
    for (const auto& [value, text] : cases) EXPECT_EQ(trove::ShortestDecimal(value), text) << value;
    EXPECT_EQ(trove::DailyMissionsLockedText(3.0), "Complete 3 levels to unlock daily missions");
    // Only exactly 1 takes the singular; 1.5 in the next check is plural again.
    EXPECT_EQ(trove::DailyMissionsLockedText(1.0), "Complete 1 level to unlock daily missions");
    EXPECT_EQ(trove::DailyMissionsLockedText(1.5), "Complete 1.5 levels to unlock daily missions");
}

// --- Dots and first-time flags ------------------------------------------------------------------

struct FlagCase {
    const char* name;
    // A function and not a method pointer, because some lists open from the menu and others from
    // the UI manager.
    std::function<void(mainMenuScript&, UIManagerTrove&)> open;
    const char* flag;
    // A pointer to member, since the dots do not exist yet when the table is built. It is applied
    // to the DotSystem of the launched game.
    eng::Handle<eng::GameObject> trove::DotSystem::*dot;
};

class FirstTimeFlags : public MainMenuTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FirstTimeFlags, BeforeTheFirstLevelIsCompletedNothingIsWrittenAndNoDotShows) {
    const FlagCase& c = GetParam();
    Launch();
    EXPECT_FALSE(Lit(Dots().*c.dot));
    c.open(Menu(), Ui());
    run->Frames(1);
    // Checks for the key and not its value, so even a stored 0 would fail. A flag written this
    // early would cost the player the dot once the first level is done.
    EXPECT_FALSE(store.HasKey(c.flag));
    EXPECT_FALSE(Lit(Dots().*c.dot));
}

TEST_P(FirstTimeFlags, AfterTheFirstLevelTheFirstShowingClearsTheDotForGood) {
    const FlagCase& c = GetParam();
    // Saved before the launch, since the dot must already be lit before any list has been opened.
    store.SetInt("Level0Completed", 1);
    Launch();
    ASSERT_NE((Dots().*c.dot).Resolve(), nullptr);
    EXPECT_TRUE(Lit(Dots().*c.dot)) << "a new list waits to be seen";
    c.open(Menu(), Ui());
    run->Frames(1);
    EXPECT_EQ(store.GetInt(c.flag, 0), 1);
    EXPECT_FALSE(Lit(Dots().*c.dot));

    // A later start keeps it cleared.
    run.reset();
    // A new run over the same store: only the saved flag can keep the dot off now.
    Launch();
    EXPECT_FALSE(Lit(Dots().*c.dot));
}

// The map and the word list share one flag and one dot, so showing either of them clears both.
INSTANTIATE_TEST_SUITE_P(
    Lists, FirstTimeFlags,
    ::testing::Values(FlagCase{"LevelMap", [](mainMenuScript& m, UIManagerTrove&) { m.openLevelSelection(); },
                               "1stTimeForWordLevel", &trove::DotSystem::Dotfor_WordLevels},
                      FlagCase{"WordMap",
                               [](mainMenuScript&, UIManagerTrove& ui) { ui.Ch_SwitchToWordMode(); },
                               "1stTimeForWordLevel", &trove::DotSystem::Dotfor_WordLevels},
                      FlagCase{"Special",
                               [](mainMenuScript&, UIManagerTrove& ui) { ui.Ch_SwitchToSpecial(); },
                               "istTimeOpened", &trove::DotSystem::Dotfor_ChalangeModes},
                      FlagCase{"Hard", [](mainMenuScript&, UIManagerTrove& ui) { ui.Ch_SwitchToHard(); },
                               "HardOpened", &trove::DotSystem::Dotfor_Hard_ChalangeModes}),
    [](const auto& info) { return std::string(info.param.name); });

struct DotCase {
    const char* name;
    std::vector<std::pair<std::string, int>> saved;
    eng::Handle<eng::GameObject> trove::DotSystem::*dot;
    bool shown;
    // Defaults to empty, so rows that need no text values can leave it out.
    std::vector<std::pair<std::string, std::string>> savedText{};
};

class DotLooks : public MainMenuTest, public ::testing::WithParamInterface<DotCase> {};

TEST_P(DotLooks, FollowTheSavedStateTheyReadAtStart) {
    for (const auto& [key, value] : GetParam().saved) store.SetInt(key, value);
    // The day of the test clock's start was already seen, so no new day clears the missions.
    store.SetString("LastCheckedDate", "2026-01-01 00:00:00");
    // Written after the default date, so a row could replace that date with its own.
    for (const auto& [key, value] : GetParam().savedText) store.SetString(key, value);
    Launch();
    EXPECT_EQ(Lit(Dots().*GetParam().dot), GetParam().shown);
}

// The mission dot depends on the two totals: 2 completed against 1 claimed leaves one to collect,
// while 2 against 2 leaves none. The two gift rows differ only in the saved date, so the date
// alone decides whether an old claim still counts.
INSTANTIATE_TEST_SUITE_P(
    Table, DotLooks,
    ::testing::Values(DotCase{"MissionToClaim",
                              // Today's four missions drawn, two completed, one claimed.
                              {{"CanInitializeData", 1},
                               {"0RandomizedNum", 0},
                               {"1RandomizedNum", 1},
                               {"2RandomizedNum", 2},
                               {"3RandomizedNum", 3},
                               {"TotalCompleted", 2},
                               {"TotalClaimed", 1}},
                              &trove::DotSystem::Dotfor_DailyTask,
                              true},
                      DotCase{"AllClaimed",
                              {{"TotalCompleted", 2}, {"TotalClaimed", 2}},
                              &trove::DotSystem::Dotfor_DailyTask,
                              false},
                      DotCase{"FreeGiftWaiting", {}, &trove::DotSystem::Dotfor_ShopManager, true},
                      // Taken today: a gift taken on an earlier day is back with the new day's roll.
                      DotCase{"FreeGiftClaimed",
                              {{"Claimed0", 1}, {"CanInitializeDatafor_Shop_Manager", 1}},
                              &trove::DotSystem::Dotfor_ShopManager,
                              false,
                              {{"LastCheckedDatefor_Shop_Manager", "2026-01-01 00:00:00"}}},
                      DotCase{"FreeGiftOfAnEarlierDay",
                              {{"Claimed0", 1}, {"CanInitializeDatafor_Shop_Manager", 1}},
                              &trove::DotSystem::Dotfor_ShopManager,
                              true,
                              {{"LastCheckedDatefor_Shop_Manager", "2025-12-31 00:00:00"}}},
                      DotCase{"SpecialSeen",
                              {{"Level0Completed", 1}, {"istTimeOpened", 1}},
                              &trove::DotSystem::Dotfor_ChalangeModes,
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The ways home ------------------------------------------------------------------------------

class BackToHome : public MainMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BackToHome, RestoresTheHomeScreenWithOrWithoutALevelLoaded) {
    const bool withLevel = GetParam();
    Launch();
    trove::LevelManager* regular = Game().levelManagers[0].Resolve();
    ASSERT_NE(regular, nullptr);
    // Set by hand, because no level is started here that would choose a manager.
    Game().CurrentLevelManager = regular;
    // Creates just the parent object, which is enough to see whether going home removes it; no
    // level file is loaded.
    if (withLevel) regular->CreateLevelParentObject();
    // As a level start leaves it.
    Ui().HomeUIPanels.Resolve()->SetActive(false);
    Ui().lowerBar_Buttons.Resolve()->SetActive(false);
    trove::UIManager::instance->LevelCompleteDialogue.Resolve()->SetActive(true);
    Game().SetGamePlayState();
    run->Frames(1);
    // Checks the starting point: without it the loaded case could pass although there was never a
    // parent to remove.
    ASSERT_EQ(run->Find(trove::kLevelParentName) != nullptr, withLevel);

    Ui().BackToHome();
    run->Frames(1);
    EXPECT_TRUE(On(Ui().HomeUIPanels));
    EXPECT_TRUE(On(Ui().lowerBar_Buttons));
    EXPECT_FALSE(On(trove::UIManager::instance->LevelCompleteDialogue));
    // Expected in both cases, so going home must also cope with there being no level to remove.
    EXPECT_EQ(run->Find(trove::kLevelParentName), nullptr);
    EXPECT_TRUE(Game().IsMainMenuState());
    EXPECT_EQ(analytics.Count("Home"), 1);
}

INSTANTIATE_TEST_SUITE_P(Level, BackToHome, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Loaded" : "None"; });

struct NextCase {
    GameMode mode;
    int interstitials;
};

class BackToHomeForNext : public MainMenuTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(BackToHomeForNext, OffersTheRatingAndAnInterstitialOnlyAfterAChallenge) {
    Launch();
    // The saved level is an index from 0, so the rating is asked for as level 5.
    store.SetInt("Level", 4);
    std::vector<std::string> interstitials;
    std::vector<int> ratings;
    // The hooks only record their calls, so the test can compare how often they ran and with what.
    trove::LevelManagerTrove::adsLayer.showInterstitial = [&](const std::string& p) {
        interstitials.push_back(p);
    };
    trove::LevelManagerTrove::adsLayer.showRateUs = [&](int level) { ratings.push_back(level); };
    Game().gamemode = GetParam().mode;
    Ui().HomeUIPanels.Resolve()->SetActive(false);

    Ui().BackToHomeForNext();
    EXPECT_TRUE(On(Ui().HomeUIPanels));
    EXPECT_EQ(ratings, std::vector<int>{5});
    // Builds the expected list by length: empty for the regular mode, one "Default" for a
    // challenge.
    EXPECT_EQ(interstitials,
              std::vector<std::string>(static_cast<size_t>(GetParam().interstitials), "Default"));
    // Unlike BackToHome, this way home sends no Home event.
    EXPECT_EQ(analytics.Count("Home"), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, BackToHomeForNext,
                         ::testing::Values(NextCase{GameMode::Regular, 0}, NextCase{GameMode::CH_Special, 1},
                                           NextCase{GameMode::Ch_Hard, 1}));

TEST_F(MainMenuTest, ClosingTheAppreciationPanelAsksForAnInterstitialWhenThereIsAnAdsLayer) {
    Launch();
    eng::GameObject* panel = Ui().Appericiatepanel.Resolve();
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    // First without any ads hook: the panel must still close, and calling an empty std::function
    // would throw.
    Ui().CloseAppericiation();
    EXPECT_FALSE(panel->ActiveSelf());

    std::vector<std::string> interstitials;
    trove::LevelManagerTrove::adsLayer.showInterstitial = [&](const std::string& p) {
        interstitials.push_back(p);
    };
    panel->SetActive(true);
    Ui().CloseAppericiation();
    EXPECT_FALSE(panel->ActiveSelf());
    // One entry in all, from the second closing.
    EXPECT_EQ(interstitials, std::vector<std::string>{"Default"});
}

TEST_F(MainMenuTest, TheTimeOfferAsksForARewardedVideoAndCompletesOnlyWhenItPays) {
    Launch();
    // No hook is set yet, so the offer can only log that there is no video.
    Ui().TimeOfferMethod();
    EXPECT_TRUE(Logged("no rewarded video without the ads layer"));

    std::vector<std::string> placements;
    // Captured by reference, so changing it later alters what the same hook does on the next call.
    bool pays = false;
    trove::LevelManagerTrove::adsLayer.showRewarded = [&](const std::string& p, const std::string&,
                                                          std::function<void()> paid) {
        placements.push_back(p);
        if (pays) paid();
    };
    Ui().TimeOfferMethod();
    // Must be checked before the paying call, since the log keeps its lines and the message would
    // be found afterwards.
    EXPECT_FALSE(Logged("rewarded video completed"));
    pays = true;
    Ui().TimeOfferMethod();
    // Both calls asked for a video, although only the second one paid.
    EXPECT_EQ(placements, (std::vector<std::string>{"Default", "Default"}));
    EXPECT_TRUE(Logged("rewarded video completed"));
}

TEST_F(MainMenuTest, NoInternetBackButtonHidesThePanelAndGoesHomeAsTheInLevelButtonDoes) {
    Launch();
    // The test makes its own panel and hands it to the UI manager, so it does not rely on the
    // scene having one.
    eng::GameObject& panel = run->engine->Scenes().ActiveScene()->CreateObject("NoInternetPanel");
    Ui().noInternetPanel = &panel;
    Ui().HomeUIPanels.Resolve()->SetActive(false);

    Ui().NoInternetPanelBackBtton();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(On(Ui().HomeUIPanels));
    // The same single event that BackToHome sends, which ties the two ways home together.
    EXPECT_EQ(analytics.Count("Home"), 1);
}

// --- Challenge lists and the events tab ---------------------------------------------------------

TEST_F(MainMenuTest, SwitchingChallengeListsShowsOneListAndTheOtherListsButton) {
    Launch();
    UIManagerTrove& ui = Ui();
    ASSERT_NE(ui.Ch_SpecialPanel.Resolve(), nullptr) << "the challenge tab has its lists";
    // The challenge tab must be open first, because the checks below need the lists and buttons
    // visible with all their parents.
    Menu().openChellengePanel();
    ui.Ch_SwitchToHard();
    EXPECT_TRUE(On(ui.Ch_HardPanel));
    EXPECT_FALSE(On(ui.Ch_SpecialPanel));
    // As on the map, the button offered is the one for the list not shown.
    EXPECT_TRUE(On(ui.Ch_UperbtnSpecial));
    EXPECT_FALSE(On(ui.Ch_UperbtnHrd));
    EXPECT_EQ(analytics.Count("Mode_CHHR"), 1);
    ui.Ch_SwitchToSpecial();
    EXPECT_TRUE(On(ui.Ch_SpecialPanel));
    EXPECT_FALSE(On(ui.Ch_HardPanel));
    EXPECT_TRUE(On(ui.Ch_UperbtnHrd));
    EXPECT_FALSE(On(ui.Ch_UperbtnSpecial));
}

TEST_F(MainMenuTest, EventsTabPutsTheChallengeListsBackOnTheSpecialList) {
    Launch();
    UIManagerTrove& ui = Ui();
    ASSERT_NE(ui.Ch_SpecialPanel.Resolve(), nullptr);
    ASSERT_NE(ui.Ch_HardPanel.Resolve(), nullptr);
    Menu().openChellengePanel();
    // Leaves the special list, so that the events tab has something to put back.
    ui.Ch_SwitchToHard();
    analytics.events.clear();

    Menu().openEventPanel();
    EXPECT_TRUE(On(Menu().eventPanel));
    // ActiveSelf, as the challenge tab around the lists is hidden while the events tab shows. Only
    // the list's own switch can be read here.
    EXPECT_TRUE(ui.Ch_SpecialPanel.Resolve()->ActiveSelf());
    EXPECT_FALSE(ui.Ch_HardPanel.Resolve()->ActiveSelf());
    // Order counts: the list is switched back first and sends its own event, then the events tab
    // reports itself.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"Mode_CHSP", "EventPanel"}));
    // And the lists show the special one when the challenge tab is next opened.
    Menu().openChellengePanel();
    EXPECT_TRUE(On(ui.Ch_SpecialPanel));
}

TEST_F(MainMenuTest, EventCardsShowTheAuthoredEvents) {
    Launch();
    // The expected texts come from the loader the game offers, so editing the events file does not
    // break the test.
    const trove::EventsContent content = trove::LoadEventsContent(*run->engine);
    ASSERT_FALSE(content.events.empty());
    std::vector<trove::EvemtInfoHandler*> cards;
    Menu().eventPanel.Resolve()->GetComponentsInChildren(cards, true);
    // Stops here on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(cards.size(), content.events.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->eventNameText.Resolve()->GetText(), content.events[i].eventName);
        EXPECT_EQ(cards[i]->eventTimerText.Resolve()->GetText(),
                  std::to_string(content.events[i].timeToComplete));
        EXPECT_TRUE(cards[i]->eventIcon.Resolve()->sprite) << "the picture is drawn during the load";
    }
}

// --- The events file ----------------------------------------------------------------------------

struct EventsFileCase {
    const char* name;
    const char* text;
    std::vector<std::string> events;
    // Must have one entry for each name in events, since the two lists are compared in full.
    std::vector<size_t> rewards;  // per event shown
    // Whether loading writes anything to the log. A file read without loss must leave it silent.
    bool logs;
};

class EventsFile : public ::testing::TestWithParam<EventsFileCase> {
  protected:
    void SetUp() override { eng::logging::Setup("", false); }
};

TEST_P(EventsFile, KeepsWhatReadsAndLogsTheRest) {
    const EventsFileCase& c = GetParam();
    // Process id and case name keep runs side by side from sharing a folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("trove-events-" + std::to_string(::getpid()) + "-" + std::string(c.name));
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config" / "events.json") << c.text;
    testing_support::Rig rig({.assetsDir = dir.string()});
    eng::Engine& engine = *rig;
    // Taken once the rig is up, so start-up lines do not count as complaints about the file.
    const size_t mark = eng::logging::Capture().Count();

    const trove::EventsContent content = trove::LoadEventsContent(engine);
    std::vector<std::string> names;
    std::vector<size_t> rewards;
    for (const auto& e : content.events) {
        names.push_back(e.eventName);
        rewards.push_back(e.rewards.size());
    }
    EXPECT_EQ(names, c.events);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(!eng::logging::Capture().LinesSince(mark).empty(), c.logs);
    // The engine reads from this folder, so it is shut down before the folder is deleted.
    engine.Shutdown();
    std::filesystem::remove_all(dir);
}

// A reward may be given by name or by number, as the first row shows. A bad entry is dropped
// alone: the nameless event goes while B stays, and of C's four rewards the unknown name, the 7
// and the zero amount go, leaving the 9 coins. Text that is not JSON, or events that are not a
// list, give no events at all.
INSTANTIATE_TEST_SUITE_P(
    Table, EventsFile,
    ::testing::Values(
        EventsFileCase{
            "Good",
            R"({"events":[{"eventName":"A","timeToComplete":5,"rewards":[{"reward":"gems","amount":2},
                            {"reward":2,"amount":1}]}]})",
            {"A"},
            {2},
            false},
        EventsFileCase{"NotJson", "{events: [", {}, {}, true},
        EventsFileCase{
            "NamelessEvent", R"({"events":[{"timeToComplete":5},{"eventName":"B"}]})", {"B"}, {0}, true},
        EventsFileCase{"BadRewards",
                       R"({"events":[{"eventName":"C","rewards":[{"reward":"stars","amount":3},
                            {"reward":7,"amount":1},{"reward":"coins","amount":0},{"reward":"coins","amount":9}]}]})",
                       {"C"},
                       {1},
                       true},
        EventsFileCase{"EventsNotAList", R"({"events":{"eventName":"D"}})", {}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EvemtInfoHandler, LoadDataWritesNameIconAndHours) {
    testing_support::TestEngine engine;
    // An empty scene is enough, since the card and its three widgets are created and linked by
    // hand.
    eng::Scene& scene = engine.Load("Card", [](eng::Scene&) {});
    eng::GameObject& card = scene.CreateObject("Card");
    auto& info = card.AddComponent<trove::EvemtInfoHandler>();
    auto& name = scene.CreateObject("Name").AddComponent<eng::ui::Text>();
    auto& timer = scene.CreateObject("Timer").AddComponent<eng::ui::Text>();
    auto& icon = scene.CreateObject("Icon").AddComponent<eng::ui::Image>();
    info.eventNameText = &name;
    info.eventTimerText = &timer;
    info.eventIcon = &icon;
    info.infoScriptable.eventName = "Harvest Moon";
    info.infoScriptable.timeToComplete = 48;
    // The picture has no content; only its identity matters, as the last check compares texture
    // pointers.
    info.infoScriptable.eventSprite.texture = std::make_shared<eng::Texture>("icon", eng::Image{});

    info.LoadData();
    EXPECT_EQ(name.GetText(), "Harvest Moon");
    EXPECT_EQ(timer.GetText(), "48");
    EXPECT_EQ(icon.sprite.texture, info.infoScriptable.eventSprite.texture);
}

}  // namespace
