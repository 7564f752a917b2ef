// The word map and the word manager: word level numbers, their keys and events, the word frontier,
// and the word flag between word and regular levels.

#include "LevelMapRig.h"

#include "core/LevelAsset.h"
#include "core/LevelCheck.h"
#include "game/modes/WordLevelData.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace level_map {
namespace {

using trove::LevelCardInfo;

// Shares one settings store between the test and the game: values written before Launch act as an
// earlier save, and values read after it are what the game has stored.
class WordLevelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::logging::Setup("", false);
        store.SetInt("TutorialPlayed", 1);
    }
    void Launch() {
        rig = std::make_unique<MapRig>(store);
        rig->Launch();
    }
    // The instance is null until the word map has been shown once, so call this only after
    // ShowWords(true).
    trove::WordLevelSelectionScript& Words() const { return *trove::WordLevelSelectionScript::instance; }

    // Declared before the rig, which is built on it, so that it is destroyed after the rig.
    eng::MemorySettingsStore store;
    std::unique_ptr<MapRig> rig;
};

TEST_F(WordLevelsTest, TheWordMapWakesWhenFirstShownWithOnlyItsFirstCardPlayable) {
    Launch();
    EXPECT_EQ(trove::WordLevelSelectionScript::instance, nullptr) << "hidden until the toggle shows it";
    EXPECT_FALSE(store.HasKey("WordLevelUnlocked_"));
    rig->ShowWords(true);
    ASSERT_NE(trove::WordLevelSelectionScript::instance, nullptr);
    // The default of -1 tells a stored 0 from a missing key; the first show is what writes the 0.
    EXPECT_EQ(store.GetInt("WordLevelUnlocked_", -1), 0);
    const std::vector<LevelCardInfo*> cards = rig->ListedCards(true);
    ASSERT_EQ(cards.size(), 6u);
    for (int p = 0; p < 6; ++p) {
        const std::string n = std::to_string(trove::WordLevelNumber(p));
        EXPECT_EQ(store.GetInt("WordLevelProgress_" + n, -1), 0) << n;
        EXPECT_EQ(store.GetInt("WordLevelProgressTotal" + n, -1), 1) << n;
        EXPECT_EQ(cards[static_cast<size_t>(p)]->getId(), p);
        EXPECT_FLOAT_EQ(cards[static_cast<size_t>(p)]->_slider->Value(), 0.f);
    }
    EXPECT_EQ(Looks(cards), "playable " + Repeat("locked", 5));
    EXPECT_EQ(cards[0]->levelName->GetText(), cards[0]->Name) << "the word level's name is its title";
    // The regular map keeps its own frontier and cards.
    EXPECT_EQ(Looks(rig->ListedCards()), "playable " + Repeat("locked", 5));
}

TEST_F(WordLevelsTest, WordLevelNumbersStartAfterTheRegularOnesAndNameWordEvents) {
    // The start event counts word levels from one, while the complete event uses the level number
    // plus one. Position 5 is number 14, giving WORD_LVL6_S and LVL15_C.
    const struct {
        int position;
        const char* start;
        const char* complete;
    } cases[] = {{0, "WORD_LVL1_S", "LVL10_C"}, {1, "WORD_LVL2_S", "LVL11_C"}, {5, "WORD_LVL6_S", "LVL15_C"}};
    for (const auto& c : cases) {
        const int n = trove::WordLevelNumber(c.position);
        // The mode passed is Regular for word levels too, so the number alone has to mark them as
        // word levels.
        EXPECT_EQ(trove::LevelEventOf(trove::GameMode::Regular, n, trove::LevelEvent::Start), c.start);
        EXPECT_EQ(trove::LevelEventOf(trove::GameMode::Regular, n, trove::LevelEvent::Complete), c.complete);
    }
    // No regular level shares a word level's number, so no per-level key is shared either.
    EXPECT_GT(trove::WordLevelNumber(0), static_cast<int>(kCatalogue.size()) - 1);
}

TEST_F(WordLevelsTest, AWordCardStartsItsWordLevelInRegularModeUnderItsWordNumber) {
    Launch();
    rig->ShowWords(true);
    trove::GameManager::instance->gamemode = trove::GameMode::CH_Special;  // a challenge was played before
    LevelCardInfo& card = *rig->ListedCards(true)[0];
    card.CardButton()->Click();
    EXPECT_TRUE(trove::LevelManagerTrove::instance->isWordLevel);
    EXPECT_EQ(trove::GameManager::instance->gamemode, trove::GameMode::Regular);
    EXPECT_EQ(store.GetInt("Level", -1), 9);
    EXPECT_EQ(trove::LevelManagerTrove::instance->currentLevelNum, 9);
    trove::LevelManagerWordMode& words = *trove::LevelManagerWordMode::Instance;
    EXPECT_EQ(trove::GameManager::instance->CurrentLevelManager.Resolve(), &words);
    // Nine empty entries come before the six word levels, so level number 9 is used as the index
    // directly.
    ASSERT_EQ(words.withCloudsLevelsPath.size(), 15u);
    EXPECT_EQ(words.withCloudsLevelsPath[9], "levels/Word_1");
    EXPECT_EQ(words.withCloudsLevelsPath_oldFirstLevel[9], "levels/Word_1")
        << "the early-level rule reads the same file";
    EXPECT_TRUE(words.withCloudsLevelsPath[8].empty());
    EXPECT_EQ(words.LoadFault(), "");
    EXPECT_FALSE(rig->Panel().ActiveInHierarchy());
    EXPECT_EQ(store.GetInt("WordLevelUnlocked_", -1), 0) << "hiding the word map saved its frontier";
}

TEST_F(WordLevelsTest, TheWordFrontierAdvancesOnceTheLevelRunHasRecordedAFullWordLevel) {
    Launch();
    rig->ShowWords(true);
    rig->ListedCards(true)[0]->CardButton()->Click();
    // What the level run writes for word level number 9 as it is played to the end.
    const int n = store.GetInt("Level", -1);
    ASSERT_EQ(n, 9);
    // The keys are spelled differently: the progress key has an underscore before the number, the
    // total has none, and the completed key further down puts the number in the middle.
    store.SetInt("WordLevelProgressTotal" + std::to_string(n), 44);
    store.SetInt("WordLevelProgress_" + std::to_string(n), 44);
    // A full bar alone keeps the card: the level's end is not saved yet.
    rig->ShowPanel();
    EXPECT_EQ(Words().currentUnlockedNumber, 0);
    EXPECT_EQ(Looks(rig->ListedCards(true)), "playable " + Repeat("locked", 5));
    // Hiding the panel and showing it again makes the map look at the stored keys anew; the
    // completed key is written in between.
    rig->HidePanel();
    store.SetInt("Level" + std::to_string(n) + "Completed", 1);
    // Back home: the map shows again, with the word cards.
    rig->ShowPanel();
    EXPECT_EQ(Words().currentUnlockedNumber, 1);
    EXPECT_EQ(Looks(rig->ListedCards(true)), "completed playable " + Repeat("locked", 4));
    // currentUnlockedNumber has already moved on in memory; hiding the word map saves it to the
    // store, so the key is read after this call.
    rig->ShowWords(false);
    EXPECT_EQ(store.GetInt("WordLevelUnlocked_", -1), 1);
    EXPECT_EQ(store.GetInt("Level_Unlocked_", -1), 0) << "the regular frontier is not touched";
}

TEST_F(WordLevelsTest, ARegularCardAfterAWordLevelPlaysWithTheWordFlagOff) {
    Launch();
    rig->ShowWords(true);
    rig->ListedCards(true)[0]->CardButton()->Click();
    ASSERT_TRUE(trove::LevelManagerTrove::instance->isWordLevel);
    rig->ShowPanel();
    rig->ShowWords(false);
    rig->Map().CardAt(0)->CardButton()->Click();
    EXPECT_FALSE(trove::LevelManagerTrove::instance->isWordLevel);
    EXPECT_EQ(store.GetInt("Level", -1), 0);
}

TEST(WordLevelsBuild, TheWordMapsTestingBuildAlsoNeedsTheVersionToMatch) {
    // Both the flag and equal versions are needed; each false row lacks one of the two.
    const struct {
        bool isTesting;
        double version, testing;
        bool expected;
    } cases[] = {{true, 1.23, 1.23, true},
                 {true, 1.0, 1.23, false},
                 {false, 1.23, 1.23, false},
                 {true, 0.0, 1.23, false}};
    for (const auto& c : cases)
        EXPECT_EQ(trove::WordLevelSelectionScript::IsTestingBuild(c.isTesting, c.version, c.testing),
                  c.expected)
            << c.isTesting << " " << c.version << " " << c.testing;
}

TEST_F(WordLevelsTest, ATestingFillMakesEveryWordCardPlayable) {
    // A saved frontier of 1 leaves position 0 completed. A normal fill would then show one
    // playable card and four locked ones; the testing fill opens all five.
    store.SetInt("WordLevelUnlocked_", 1);
    Launch();
    rig->ShowWords(true);
    Words().levelCardsFill_testing();
    EXPECT_EQ(Looks(rig->ListedCards(true)), "completed " + Repeat("playable", 5));
}

}  // namespace
}  // namespace level_map

namespace level_map {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, which the comparison with the generator's files needs.
// A file that cannot be opened gives an empty string and no error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// With exceptions switched off, bad or empty text yields a discarded value instead of a throw, and
// contains then answers false.
nlohmann::json ReadJson(const fs::path& file) {
    return nlohmann::json::parse(ReadFile(file), nullptr, false);
}

TEST(WordLevelContent, TheWordCardsAndTheWordManagerNameTheSameGeneratedLevels) {
    const fs::path assets = TROVE_ASSETS;
    const nlohmann::json lists = ReadJson(assets / "config/levels.json");
    const nlohmann::json map = ReadJson(assets / "config/level_map.json");
    // Must come before the lookup below: on a const json object, operator[] may not be given a
    // missing key.
    ASSERT_TRUE(lists.contains("LevelManagerWordMode"));
    const nlohmann::json& words = lists["LevelManagerWordMode"];
    const nlohmann::json& cards = map["word"];
    ASSERT_GE(words["withCloudsLevelsPath"].size(), 6u);
    ASSERT_EQ(words["withCloudsLevelsPath"].size(), cards.size()) << "one card per word level";
    EXPECT_EQ(words["withCloudsLevelsPath_oldFirstLevel"], words["withCloudsLevelsPath"]);

    // The process id keeps test runs at the same time apart, and the removal clears any leftovers
    // under the same name.
    const fs::path out = fs::temp_directory_path() / ("trove-wordgen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string cmd = std::string("'") + TROVE_LEVELGEN + "' '" + out.string() + "' --set word";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (size_t i = 0; i < cards.size(); ++i) {
        const std::string path = words["withCloudsLevelsPath"][i].get<std::string>();
        // For levels/Word_1 the stem is Word_1; the list holds no extension, so .json is added for
        // both the asset and the generated copy.
        const std::string stem = fs::path(path).filename().string();
        const fs::path file = assets / (path + ".json");
        const trove::LevelParseResult level = trove::ParseLevelText(ReadFile(file));
        ASSERT_TRUE(level.ok()) << path << ": " << level.error();
        EXPECT_EQ(level.value().LevelInfo.gameMode, "Regular") << path;
        EXPECT_EQ(level.value().LevelInfo.LevelName, cards[i]["levelName"].get<std::string>()) << path;
        EXPECT_TRUE(trove::CheckLevelAsset(level.value()).empty()) << path;
        // rfind with position 0 tests for a prefix: in the file Word_1 each area name has to begin
        // with "Word_1 Area ".
        for (const trove::AreaGroupAsset& g : level.value().areas)
            EXPECT_EQ(g.name.rfind(stem + " Area ", 0), 0u)
                << g.name << ": keys of one file never meet another's";
        // Compared inside EXPECT_TRUE so that a mismatch prints a short message and not two whole
        // files.
        EXPECT_TRUE(ReadFile(out / (stem + ".json")) == ReadFile(file))
            << stem << " differs from the generator's";
    }
    fs::remove_all(out);
}

}  // namespace
}  // namespace level_map
