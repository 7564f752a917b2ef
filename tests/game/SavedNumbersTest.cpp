// Saved numbers are read against their meaning: what does not fit is logged with the key, the value
// read and the value used, and replaced by the nearest sound value; sums stop at the range's ends.

#include "engine/Log.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "game/core/SavedNumbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace trove;
namespace sr = trove::savedrange;

// Taken from the header so the rows follow the limit if it moves. It must stay below INT_MAX, or
// the kMax + 1 used in a row would overflow.
constexpr int kMax = sr::kCountMax;
// Highest level number; the top of UnlockedCount lies two above it, hence the kLevels + 2 rows.
constexpr int kLevels = sr::kLevelNumberMax;
// Can be shared by the table tests because each row makes its own store.
const std::string kKey = "Key";

// Lines logged since `from` that name the key.
int LinesAbout(size_t from, const std::string& key) {
    // Counts lines, not mentions, so a message that names the key twice still counts once.
    int lines = 0;
    // The quotes are part of the search, so "Key" doesn't match inside a longer key name.
    for (const std::string& line : eng::logging::Capture().LinesSince(from))
        if (line.find("\"" + key + "\"") != std::string::npos) ++lines;
    return lines;
}

// The value returned and the value left in the store are separate columns because they can differ:
// a saved area of 3 out of 3 areas reads as 2 but stays 3, while coins of -5 read as 0 and are
// stored as 0.
struct ReadCase {
    const char* what;
    SavedRange range;
    std::optional<int> saved;  // nullopt: no key
    int read;
    std::optional<int> after;  // what the store holds afterwards; nullopt: still no key
};

// The default for a missing key and the lower end are separate things: a missing level reads as 1,
// but a saved -1 becomes 0, the nearest value in range. Reading a missing key doesn't create it.
TEST(SavedNumbers, EachMeaningReadsItsRangeAndMendsWhatFallsOutside) {
    // IndexInto(3) allows 0 to 2. IndexInto(0) still yields 0, which is no valid position in empty
    // content, so a caller has to check for emptiness itself.
    const ReadCase cases[] = {
        {"coins INT_MAX", sr::Coins, INT_MAX, kMax, kMax},
        {"coins INT_MIN", sr::Coins, INT_MIN, 0, 0},
        {"coins -5", sr::Coins, -5, 0, 0},
        {"coins 0", sr::Coins, 0, 0, 0},
        {"coins at the top", sr::Coins, kMax, kMax, kMax},
        {"coins past the top", sr::Coins, kMax + 1, kMax, kMax},
        {"coins missing", sr::Coins, std::nullopt, 0, std::nullopt},
        {"count -1", sr::Count, -1, 0, 0},
        {"count INT_MAX", sr::Count, INT_MAX, kMax, kMax},
        {"count 7", sr::Count, 7, 7, 7},
        {"flag 1", sr::Flag, 1, 1, 1},
        {"flag 2", sr::Flag, 2, 1, 1},
        {"flag -1", sr::Flag, -1, 0, 0},
        {"flag INT_MAX", sr::Flag, INT_MAX, 1, 1},
        {"flag INT_MIN", sr::Flag, INT_MIN, 0, 0},
        {"attempts 0", sr::Attempts, 0, 1, 1},
        {"attempts missing", sr::Attempts, std::nullopt, 1, std::nullopt},
        {"attempts INT_MIN", sr::Attempts, INT_MIN, 1, 1},
        {"level missing", sr::LevelNumber, std::nullopt, 1, std::nullopt},
        {"level missing, own default", sr::LevelNumber.Missing(0), std::nullopt, 0, std::nullopt},
        {"level -1", sr::LevelNumber, -1, 0, 0},
        {"level 0", sr::LevelNumber, 0, 0, 0},
        {"level at the top", sr::LevelNumber, kLevels, kLevels, kLevels},
        {"level past the top", sr::LevelNumber, kLevels + 1, kLevels, kLevels},
        {"level INT_MAX", sr::LevelNumber, INT_MAX, kLevels, kLevels},
        {"frontier -7", sr::MapPosition, -7, 0, 0},
        {"unlocked 0", sr::UnlockedCount, 0, 1, 1},
        {"unlocked INT_MIN", sr::UnlockedCount, INT_MIN, 1, 1},
        {"unlocked at the top", sr::UnlockedCount, kLevels + 2, kLevels + 2, kLevels + 2},
        {"unlocked INT_MAX", sr::UnlockedCount, INT_MAX, kLevels + 2, kLevels + 2},
        // An index past what the content has now is used as the last one and left saved (an update
        // may bring it back); below 0 it is mended.
        {"area past the last", sr::IndexInto(3, "area"), 3, 2, 3},
        {"area INT_MAX", sr::IndexInto(3, "area"), INT_MAX, 2, INT_MAX},
        {"area -1", sr::IndexInto(3, "area"), -1, 0, 0},
        {"area INT_MIN", sr::IndexInto(3, "area"), INT_MIN, 0, 0},
        {"area last", sr::IndexInto(3, "area"), 2, 2, 2},
        {"area missing", sr::IndexInto(3, "area"), std::nullopt, 0, std::nullopt},
        {"index into nothing", sr::IndexInto(0, "area"), 5, 0, 5},
        {"a default outside the range reads its nearest end", sr::Count.Missing(-3), std::nullopt, 0,
         std::nullopt},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        eng::MemorySettingsStore store;
        // Skipping the write keeps "no key" distinct from a saved 0.
        if (c.saved) store.SetInt(kKey, *c.saved);
        // The capture outlives a single row, so only lines after this mark belong to the read
        // below.
        const size_t mark = eng::logging::Capture().Count();
        EXPECT_EQ(ReadSaved(store, kKey, c.range), c.read);
        // The condition groups as (saved and different) ? 1 : 0, so a missing key that falls back
        // to its default expects no line.
        EXPECT_EQ(LinesAbout(mark, kKey), c.saved && *c.saved != c.read ? 1 : 0);
        // Checked before the value, because GetInt with default 0 would make an absent key look
        // like a saved 0. A failure here ends the whole test, later rows included.
        ASSERT_EQ(store.HasKey(kKey), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(store.GetInt(kKey, 0), *c.after);
        }
        // Once mended, a second read is quiet; a value kept as saved is reported again.
        const size_t again = eng::logging::Capture().Count();
        EXPECT_EQ(ReadSaved(store, kKey, c.range), c.read);
        // Coins of -5 are now stored as 0, equal to the value read, so no line is due; an area
        // kept at 3 but read as 2 logs one again.
        EXPECT_EQ(LinesAbout(again, kKey), c.after && *c.after != c.read ? 1 : 0);
    }
}

TEST(SavedNumbers, TheLogLineNamesTheKeyTheValueReadAndTheValueUsed) {
    eng::MemorySettingsStore store;
    store.SetInt("Coins", -5);
    store.SetInt("Level3LatestUnlockedArea", 7);
    const size_t mark = eng::logging::Capture().Count();
    EXPECT_EQ(ReadSaved(store, "Coins", sr::Coins), 0);
    // Two areas give the indices 0 and 1, so 7 reads as 1. The label passed here is the wording
    // that appears in the message.
    EXPECT_EQ(ReadSaved(store, "Level3LatestUnlockedArea", sr::IndexInto(2, "area index")), 1);
    const auto lines = eng::logging::Capture().LinesSince(mark);
    // Must stop the test on a mismatch, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    // Spells the limit out in digits, so changing kCountMax fails here even though the tables
    // would follow it.
    EXPECT_NE(lines[0].find(R"(SavedNumbers: "Coins" = -5 is no coin balance (0 to 1000000000); using 0)"),
              std::string::npos)
        << lines[0];
    // The pattern ends at "the saved", so the rest of the note about the kept value may be
    // reworded freely.
    EXPECT_NE(
        lines[1].find(R"("Level3LatestUnlockedArea" = 7 is no area index (0 to 1); using 1; the saved)"),
        std::string::npos)
        << lines[1];
}

TEST(SavedNumbers, AKeyOfAnotherTypeReadsAsMissingAndIsLeftAlone) {
    eng::MemorySettingsStore store;
    store.SetString("Coins", "lots");
    // Not converted to 2: a float under an integer key counts as missing, so the level reads as
    // its default of 1.
    store.SetFloat("Level", 2.5f);
    const size_t mark = eng::logging::Capture().Count();
    EXPECT_EQ(ReadSaved(store, "Coins", sr::Coins), 0);
    EXPECT_EQ(ReadSaved(store, "Level", sr::LevelNumber), 1);
    // Starts from the default of Count, 0, and adds 1, without logging the absence.
    EXPECT_EQ(AddSaved(store, "Absent", sr::Count, 1), 1);
    EXPECT_EQ(store.GetString("Coins"), "lots");
    EXPECT_EQ(store.GetFloat("Level"), 2.5f);
    // Compares the total count, so a line about some other key would fail it too.
    EXPECT_EQ(eng::logging::Capture().Count(), mark);
}

struct AddCase {
    const char* what;
    SavedRange range;
    std::optional<int> saved;
    int delta;
    // Expected both as the return value and as what the store holds afterwards.
    int result;
};

// An index sum is stored within the range as well: with two areas, 1 + 1 is saved as 1, whereas a
// plain read leaves an index that is too high in place.
TEST(SavedNumbers, SumsStopAtTheEndsOfTheRangeInsteadOfOverflowing) {
    const AddCase cases[] = {
        {"a coin on INT_MAX", sr::Coins, INT_MAX, 1, kMax},
        {"a coin at the top", sr::Coins, kMax, 1, kMax},
        {"INT_MAX coins at the top", sr::Coins, kMax, INT_MAX, kMax},
        {"a purchase past the balance", sr::Coins, 30, -100, 0},
        {"INT_MIN on a balance", sr::Coins, 5, INT_MIN, 0},
        {"a spend on INT_MIN", sr::Count, INT_MIN, -1, 0},
        {"a find on nothing saved", sr::Count, std::nullopt, 1, 1},
        {"a find on INT_MAX", sr::Count, INT_MAX, 1, kMax},
        {"the next level past the last", sr::LevelNumber, kLevels, 1, kLevels},
        {"another attempt on INT_MAX", sr::Attempts, INT_MAX, 1, kMax},
        {"an area past the last", sr::IndexInto(2, "area"), 1, 1, 1},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.what);
        eng::MemorySettingsStore store;
        if (c.saved) store.SetInt(kKey, *c.saved);
        EXPECT_EQ(AddSaved(store, kKey, c.range, c.delta), c.result);
        // The default -1 lies outside each range used here, so a sum that was returned but not
        // saved can't pass.
        EXPECT_EQ(store.GetInt(kKey, -1), c.result);
    }
    // The true sum, 4294967294, doesn't fit an int, so the addition has to avoid int overflow
    // before the limit is applied.
    EXPECT_EQ(SavedSum(INT_MAX, INT_MAX, sr::Count), kMax);
    EXPECT_EQ(SavedSum(INT_MIN, INT_MIN, sr::Count), 0);
    // Shows that the raw numbers are added first and limited afterwards: the sum is -1, which
    // becomes 0. Limiting INT_MIN to 0 first would give kMax instead.
    EXPECT_EQ(SavedSum(INT_MIN, INT_MAX, sr::Count), 0);
}

// A write lands on the nearest end just as a read does, so 0 attempts are saved as 1, while a
// value in range, such as 12, is saved unchanged.
TEST(SavedNumbers, WritesAreBroughtIntoTheRangeToo) {
    const struct {
        SavedRange range;
        int value, saved;
    } cases[] = {{sr::Count, -4, 0},
                 {sr::Coins, INT_MAX, kMax},
                 {sr::LevelNumber, INT_MIN, 0},
                 {sr::Attempts, 0, 1},
                 {sr::Coins, 12, 12}};
    for (const auto& c : cases) {
        eng::MemorySettingsStore store;
        WriteSaved(store, kKey, c.range, c.value);
        EXPECT_EQ(store.GetInt(kKey, -1), c.saved) << c.value;
    }
}

TEST(SavedNumbers, FloatsReadTheirRangeAndANaNReadsAsMissing) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Label, lowest, highest, then the value for a missing key. That default of 1 differs from
    // both ends, so the NaN row can tell "read as missing" from "moved to an end".
    const SavedFloatRange range{"ratio", 0.f, 100.f, 1.f};
    const struct {
        const char* what;
        std::optional<float> saved;
        float read;
    } cases[] = {{"in range", 2.5f, 2.5f},      {"NaN", std::nanf(""), 1.f}, {"+inf", kInf, 100.f},
                 {"-inf", -kInf, 0.f},          {"below", -0.5f, 0.f},       {"top", 100.f, 100.f},
                 {"missing", std::nullopt, 1.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::MemorySettingsStore store;
        if (c.saved) store.SetFloat(kKey, *c.saved);
        const size_t mark = eng::logging::Capture().Count();
        // Exact comparison works for floats here, because the result is either the saved value
        // itself or one of the range's own constants.
        EXPECT_EQ(ReadSavedFloat(store, kKey, range), c.read);
        // NaN equals nothing, not even itself, so its row counts as mended and expects one log
        // line.
        const bool mended = c.saved && !(*c.saved == c.read);
        EXPECT_EQ(LinesAbout(mark, kKey), mended ? 1 : 0);
        if (c.saved) {
            // Floats are stored back at both ends, unlike an index that is too high: +inf is
            // replaced by 100 in the store, and NaN by 1.
            EXPECT_EQ(store.GetFloat(kKey, -1.f), c.read) << "written back";
        }
    }
}

}  // namespace
