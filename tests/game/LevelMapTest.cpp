// The regular level map: play-ordered cards, their looks, the frontier and its saved key, and the
// card tap's level number.

#include "LevelMapRig.h"

#include "game/flow/LevelSelectionIndex.h"

namespace level_map {
namespace {

using trove::LevelCardInfo;

// Checks the level map against what is saved: a test fills an in-memory settings store, launches a
// MapRig over it, and reads back the cards' looks, the frontier and the saved keys. Progress has
// to be stored before Launch, because the map takes it in while loading and in its first frame.
// Two numberings run through the tests: the editor index is a level's place in the catalogue, and
// the play-order position is its place in the stored order, which the progress keys use. The
// frontier is the position of the first level not yet passed, and it reaches the store when the
// panel hides.
class LevelMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::logging::Setup("", false);
        // Remembering the count here keeps lines captured by earlier tests out of what Logged
        // searches.
        logMark_ = eng::logging::Capture().Count();
        // Past the first level's tutorial, so the scene opens on the home screen.
        store.SetInt("TutorialPlayed", 1);
    }
    void Launch() {
        // Assignment builds the new rig before it destroys the old one, so a test that launches
        // repeatedly must reset rig first or two would be alive at once.
        rig = std::make_unique<MapRig>(store);
        // A failed assertion inside the rig's Launch returns only from that function, so the
        // calling test still goes on.
        rig->Launch();
    }
    [[nodiscard]] bool Logged(const std::string& needle) const {
        for (const auto& line : eng::logging::Capture().LinesSince(logMark_))
            if (line.find(needle) != std::string::npos) return true;
        return false;
    }
    // Saved counts of the level at play-order position n.
    void SetProgress(int n, int found, int total) {
        // n is a play-order position, not an editor index: under the default order position 1 is
        // CityPark, whose editor index is 4.
        store.SetInt("Level_Progress_" + std::to_string(n), found);
        store.SetInt("Level_Progress_Total_" + std::to_string(n), total);
    }
    // A level played to its end, as the level run leaves it: a full bar and its end saved.
    void SetEnded(int n, int total) {
        // Both parts are needed, since the map does not count a level as completed on a full bar
        // alone or on a saved end alone.
        SetProgress(n, total, total);
        store.SetInt("Level" + std::to_string(n) + "Completed", 1);
    }
    [[nodiscard]] std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (const LevelCardInfo* card : rig->ListedCards()) names.push_back(card->Name);
        return names;
    }

    // Declared before rig, so it is destroyed after it; the rig is built on a reference to this
    // store.
    eng::MemorySettingsStore store;
    std::unique_ptr<MapRig> rig;

  private:
    size_t logMark_ = 0;
};

TEST_F(LevelMapTest, FirstRunFreezesTheOrderWritesDefaultsAndOffersOnlyTheFirstCard) {
    Launch();
    EXPECT_EQ(store.GetString("LevelOrderPrefs", ""), "CityBeach,CityPark,MiceWorld,Island,CutiePie,Room");
    // Reading with a default of -1 tells a key that was written as 0 from one that was never
    // written.
    EXPECT_EQ(store.GetInt("Level_Unlocked_", -1), 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(store.GetInt("Level_Progress_" + std::to_string(i), -1), 0) << i;
        // The default total is 1 rather than 0, so an untouched level reads as 0 of 1 and gives an
        // empty bar without the warning a total of 0 brings.
        EXPECT_EQ(store.GetInt("Level_Progress_Total_" + std::to_string(i), -1), 1) << i;
    }
    // Six cards take positions 0 to 5, so nothing may be written for a seventh.
    EXPECT_FALSE(store.HasKey("Level_Progress_6"));
    EXPECT_EQ(ListedNames(), kDefaultOrder) << "the list shows the play order";
    EXPECT_EQ(Looks(rig->ListedCards()), "playable " + Repeat("locked", 5));
    const LevelCardInfo& first = *rig->ListedCards().front();
    EXPECT_FLOAT_EQ(first._slider->Value(), 0.f) << "an empty bar";
    EXPECT_EQ(first.levelName->GetText(), "City Beach");
    for (size_t i = 0; i < rig->Map()._levelsData.size(); ++i) {
        EXPECT_EQ(rig->Map()._levelsData[i].levelName, kDefaultOrder[i]);
        EXPECT_EQ(rig->Map()._levelsData[i].levelID, static_cast<int>(i));
    }
}

TEST_F(LevelMapTest, AStoredOrderWinsOverRemoteConfigurationAndSetsEveryCardsPositions) {
    store.SetString("LevelOrderPrefs", "Room,Island,CityBeach,CutiePie,MiceWorld,CityPark");
    Launch();
    EXPECT_EQ(ListedNames(),
              (std::vector<std::string>{"Room", "Island", "CityBeach", "CutiePie", "MiceWorld", "CityPark"}));
    // Authored position (editor index) -> play-order position, and back through the card.
    for (size_t editor = 0; editor < kCatalogue.size(); ++editor) {
        // With this order CityBeach, editor index 0, lands at position 2, and Room, editor index
        // 5, at position 0.
        const int position = rig->Map().LevelIndex(static_cast<int>(editor));
        ASSERT_GE(position, 0) << kCatalogue[editor];
        const LevelCardInfo& card = *rig->Map().CardAt(static_cast<size_t>(position));
        EXPECT_EQ(card.Name, kCatalogue[editor]);
        EXPECT_EQ(card.editorIndex, static_cast<int>(editor));
        EXPECT_EQ(card.levelIndex, position);
        EXPECT_EQ(trove::LevelSelectionIndex::LevelIndex(static_cast<int>(editor)), position);
    }
    // Indices just outside the catalogue on either side give -1 instead of a position, so callers
    // must test for it before using the result.
    EXPECT_EQ(rig->Map().LevelIndex(-1), -1);
    EXPECT_EQ(rig->Map().LevelIndex(6), -1);
}

TEST_F(LevelMapTest, TheFrontierMovesOneCardPerActivationAndIsSavedOnlyWhenTheMapHides) {
    // The first three levels are all played to their end.
    for (int n = 0; n < 3; ++n) SetEnded(n, 40);
    Launch();
    // Launch counts as the first activation: the frontier goes from 0 to 1 and stops there,
    // although levels 1 and 2 have ended too.
    EXPECT_EQ(rig->Map().currentUnlockedNumber, 1);
    EXPECT_EQ(store.GetInt("Level_Unlocked_", -1), 0) << "not saved while the map shows";
    EXPECT_EQ(Looks(rig->ListedCards()), "completed playable " + Repeat("locked", 4));

    rig->HidePanel();
    EXPECT_EQ(store.GetInt("Level_Unlocked_", -1), 1);
    // Showing the panel is the second activation. It moves the frontier to 2 in memory, while the
    // store keeps the 1 written by the last hide.
    rig->ShowPanel();
    EXPECT_EQ(rig->Map().currentUnlockedNumber, 2);
    EXPECT_EQ(store.GetInt("Level_Unlocked_", -1), 1);
    EXPECT_EQ(Looks(rig->ListedCards()), "completed completed playable " + Repeat("locked", 3));

    // This hide saves 2, the next show moves on to 3, and the last hide saves that.
    rig->HidePanel();
    rig->ShowPanel();
    rig->HidePanel();
    EXPECT_EQ(store.GetInt("Level_Unlocked_", -1), 3);
    // Level 3 has not been played: the frontier stays however often the map shows.
    rig->ShowPanel();
    rig->HidePanel();
    EXPECT_EQ(store.GetInt("Level_Unlocked_", -1), 3);
}

TEST_F(LevelMapTest, TheFrontierBarFillsFromTheSavedCountsAndCompletesOnlyWhenFullAndEnded) {
    // The bar is found divided by total, held between 0 and 1: 3 of 12 gives 0.25, 13 of 12 gives
    // 1 and -2 of 5 gives 0. A total of 0 gives an empty bar and never completes, even with the
    // end saved.
    const struct {
        int found, total;
        int ended;  // "Level0Completed"; -1 leaves it missing
        float bar;
        bool completes;
    } cases[] = {{0, 1, -1, 0.f, false},
                 {1, 1, 1, 1.f, true},
                 {3, 12, -1, 0.25f, false},
                 {13, 12, 1, 1.f, true},
                 {-2, 5, -1, 0.f, false},
                 {5, 0, 1, 0.f, false},
                 // Every object found but the end never saved (killed in between): it stays.
                 {12, 12, -1, 1.f, false},
                 {12, 12, 0, 1.f, false},
                 {13, 12, -1, 1.f, false},
                 // An end saved with a bar short of full (a damaged count) does not skip the level.
                 {3, 12, 1, 0.25f, false}};
    for (const auto& c : cases) {
        // Hiding the map at the end of a case saves its frontier, so the store is emptied before
        // the next one. That also removes the tutorial key from SetUp, which is why it is set
        // again.
        store.DeleteAll();
        store.SetInt("TutorialPlayed", 1);
        SetProgress(0, c.found, c.total);
        // A missing key and a saved 0 are separate cases that must both read as not ended.
        if (c.ended >= 0) store.SetInt("Level0Completed", c.ended);
        Launch();
        const LevelCardInfo& card = *rig->Map().CardAt(0);
        const std::string what =
            std::to_string(c.found) + "/" + std::to_string(c.total) + " ended " + std::to_string(c.ended);
        EXPECT_EQ(card.isCompleted(), c.completes) << what;
        EXPECT_EQ(rig->Map().currentUnlockedNumber, c.completes ? 1 : 0) << what;
        // A completed first card is behind the frontier, so the bar and the looks listed here
        // apply only when the level stays where it was.
        if (!c.completes) {
            EXPECT_FLOAT_EQ(card._slider->Value(), c.bar) << what;
            EXPECT_EQ(Looks(rig->ListedCards()), "playable " + Repeat("locked", 5)) << what;
            EXPECT_TRUE(card.CardButton()->interactable) << what;
        }
        rig->HidePanel();
        EXPECT_EQ(store.GetInt("Level_Unlocked_", -1), c.completes ? 1 : 0) << what;
        // The rig goes before the next case clears the store and launches again, so no two maps
        // exist side by side.
        rig.reset();
    }
    // The log mark is set once in SetUp, so these two checks look through the lines of all the
    // cases together.
    EXPECT_TRUE(Logged("saved total of 0")) << "a damaged total says so";
    EXPECT_TRUE(Logged("'CityBeach' has all 12 objects found but its end was never saved"));
}

TEST_F(LevelMapTest, ATestingBuildMakesEveryCardPlayableAndKeepsTheCompletedOnes) {
    // No counts or ends are stored for levels 0 and 1; the saved frontier alone makes their cards
    // completed.
    store.SetInt("Level_Unlocked_", 2);
    Launch();
    ASSERT_EQ(Looks(rig->ListedCards()), "completed completed playable " + Repeat("locked", 3));
    rig->Map().levelCardsFill_testing();
    EXPECT_EQ(Looks(rig->ListedCards()), "completed completed " + Repeat("playable", 4));
    for (const trove::levelData& level : rig->Map().levelsData())
        EXPECT_FALSE(level.isLocked) << level.levelName;
}

TEST_F(LevelMapTest, AnOrderNamingAMissingLevelSkipsItAndACardOutsideTheOrderLeavesTheMap) {
    // Atlantis has no card and the entry between the two commas is empty. Both are dropped without
    // leaving a gap, so CityBeach gets position 1, not 3.
    store.SetString("LevelOrderPrefs", "Island,Atlantis,,CityBeach");
    Launch();
    ASSERT_EQ(rig->Map().levelCards.size(), 2u);
    EXPECT_EQ(rig->Map().levelCards[0].levelName, "Island");
    EXPECT_EQ(rig->Map().levelCards[1].levelName, "CityBeach");
    ASSERT_EQ(rig->Map().levelsData().size(), 2u);
    EXPECT_EQ(rig->Map().levelsData()[1].levelName, "CityBeach");
    // The argument is the editor index and the result the position, so here the two levels swap: 1
    // gives 0 and 0 gives 1.
    EXPECT_EQ(rig->Map().LevelIndex(1), 0) << "Island";
    EXPECT_EQ(rig->Map().LevelIndex(0), 1) << "CityBeach";
    EXPECT_EQ(rig->Map().LevelIndex(2), -1) << "MiceWorld is not in the order";
    EXPECT_TRUE(Logged("'Atlantis', which has no card"));
    EXPECT_TRUE(Logged("card 'MiceWorld' is not in the play order"));
    // Defaults only for the two cards in play.
    EXPECT_TRUE(store.HasKey("Level_Progress_1"));
    EXPECT_FALSE(store.HasKey("Level_Progress_2"));
    // The cards in play come first; the others stay as built: locked, not tappable.
    EXPECT_EQ(Looks(rig->ListedCards()), "playable " + Repeat("locked", 5));
    // Five locked cards are CityBeach, still waiting behind Island, and the four levels the order
    // leaves out.
    for (const LevelCardInfo* card : rig->ListedCards())
        if (card->Name != "Island" && card->Name != "CityBeach") {
            EXPECT_FALSE(card->CardButton()->interactable) << card->Name;
        }
}

TEST_F(LevelMapTest, AFrontierPastTheLastCardUnlocksNothingAndKeepsTheSavedValue) {
    // Only positions 0 to 5 exist, so a frontier of 99 lies past every card and all six show as
    // completed.
    store.SetInt("Level_Unlocked_", 99);
    SetProgress(0, 0, 1);
    Launch();
    EXPECT_EQ(Looks(rig->ListedCards()), Repeat("completed", 6));
    rig->HidePanel();
    // The value is neither cut down to the number of cards nor moved on when the map hides.
    EXPECT_EQ(store.GetInt("Level_Unlocked_", -1), 99);
    // Looking completed does not touch the saved counts, which stay at 0 of 1.
    EXPECT_EQ(store.GetInt("Level_Progress_0", -1), 0);
}

TEST_F(LevelMapTest, TappingACardStartsItsLevelUnderItsPlayOrderPosition) {
    Launch();
    trove::LevelManagerTrove::instance->isWordLevel = true;  // a word level was played before
    // Position 1 of the default order is CityPark, editor index 4.
    LevelCardInfo& card = *rig->Map().CardAt(1);
    ASSERT_EQ(card.Name, "CityPark");
    // Unlocking the card directly makes it tappable without moving the frontier, which is still at
    // position 0.
    card.levelUnlocked();
    card.CardButton()->Click();
    // The store gets the play-order position, 1, while the level manager is given the editor
    // index, 4. Mixing the two up would start or credit the wrong level.
    EXPECT_EQ(store.GetInt("Level", -1), 1);
    EXPECT_EQ(trove::LevelManagerTrove::instance->currentLevelNum, 4);
    EXPECT_FALSE(trove::LevelManagerTrove::instance->isWordLevel);
    EXPECT_EQ(trove::GameManager::instance->gamemode, trove::GameMode::Regular);
    EXPECT_TRUE(trove::GameManager::instance->IsGamePlayState());
    EXPECT_FALSE(rig->Panel().ActiveInHierarchy()) << "the home screen goes";
    EXPECT_EQ(store.GetInt("Level_Unlocked_", -1), 0) << "hiding the map saved its frontier";

    // A locked card cannot be tapped.
    LevelCardInfo& locked = *rig->Map().CardAt(2);
    // 7 is a marker no card here would write, so finding it unchanged shows that the tap did
    // nothing.
    store.SetInt("Level", 7);
    locked.CardButton()->Click();
    EXPECT_EQ(store.GetInt("Level", -1), 7);
}

TEST_F(LevelMapTest, AReloadedSceneHasAFreshMapThatMovesTheFrontierOn) {
    Launch();
    // A handle turns false once its object is destroyed, which a plain pointer to the old map
    // could not show.
    const eng::Handle<trove::LevelSelectionScript> first(&rig->Map());
    // Written while the first map is already up, so it is the reloaded map that has to pick it up.
    SetEnded(0, 72);
    // The next level's reload of the gameplay scene.
    ASSERT_NE(rig->engine->Scenes().LoadNow("Map"), nullptr);
    // Loading alone does not fill the cards; that happens in the scene's first frame.
    rig->Frames(1);
    EXPECT_FALSE(first) << "the old map went with its scene";
    ASSERT_NE(trove::LevelSelectionScript::instance, nullptr);
    EXPECT_EQ(rig->Map().currentUnlockedNumber, 1);
    EXPECT_EQ(Looks(rig->ListedCards()), "completed playable " + Repeat("locked", 4));
}

TEST(LevelMapVersion, OnlyAWholeDecimalNumberReadsAsAVersion) {
    // Signs, exponents and leading spaces are refused, though common number parsers accept them,
    // and so is a second dot, as in "1.0.0". A trailing dot is allowed after a digit, so "1."
    // reads as 1, but "." alone has no digit and gives no number.
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {{"1.23", 1.23},
                 {"2", 2.0},
                 {"0.5", 0.5},
                 {"1.0.0", std::nullopt},
                 {"", std::nullopt},
                 {"beta", std::nullopt},
                 {"-1", std::nullopt},
                 {"1e3", std::nullopt},
                 {" 1.2", std::nullopt},
                 {".", std::nullopt},
                 {"1.", 1.0}};
    for (const auto& c : cases)
        EXPECT_EQ(trove::ParseDecimalVersion(c.text), c.number) << '"' << c.text << '"';
}

}  // namespace
}  // namespace level_map
