/*
 * Tests the settings stores through their public calls, and the SQLite one also through its file.
 * Typed tests run the same rules over both stores, reopening midway so that an answer must hold
 * from memory and again after a close and a new open. The SQLite tests then compare three views
 * that may differ: what the store answers, what a separate Query on the file finds, and what the
 * log captured. The damage tests build a good store, close it, rewrite its bytes and open it
 * again, checking the file set aside, the rows carried over and LostSavedData(). That order
 * matters throughout: a store has to be closed before its file is read whole or overwritten, and a
 * log mark has to be taken before the open it measures.
 */
#include "PrefsTestUtil.h"
#include "engine/Log.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "engine/prefs/SqliteSettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <set>
#include <stdexcept>

namespace {

using eng::MemorySettingsStore;
using eng::PrefType;
using eng::PrefValue;
using eng::SettingsStore;
using eng::SqliteSettingsStore;
using prefs_test::FilesStartingWith;
using prefs_test::Query;
using prefs_test::TempDir;

// Floats compare by bits, so NaN equals NaN and -0 differs from 0.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // Different alternatives are never equal, so int 0 and float 0 differ. This check also lets
    // the std::get below assume that b holds a float.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        // Plain == would fail a NaN that was stored correctly and would miss a -0 that came back
        // as 0.
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// For failure messages only. The type is spelled out because values of different types can print
// alike, and to_string keeps six decimals, so a denormal shows as 0.000000.
std::string Show(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return "float " + std::to_string(*f);
    return "string \"" + std::get<std::string>(value) + "\"";
}

// A variant holds one alternative, so exactly one of the three setters runs.
void Set(SettingsStore& store, const std::string& key, const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// --- Semantics shared by every store ----------------------------------------------------------

struct MemoryKind {
    std::unique_ptr<SettingsStore> Make() { return std::make_unique<MemorySettingsStore>(); }
    // Nothing to reopen: the same store goes on.
    std::unique_ptr<SettingsStore> Reopen(std::unique_ptr<SettingsStore> store) { return store; }
};

// Offers the same Make and Reopen as MemoryKind, which is all the typed fixture asks of a kind.
// The path is built from dir, so dir has to stay declared first.
struct SqliteKind {
    TempDir dir;
    std::string path = dir.File("prefs.db");

    std::unique_ptr<SettingsStore> Make() {
        std::string error;
        auto store = SqliteSettingsStore::Open(path, &error);
        // A failed open is recorded here, but a null store is still returned, and a typed test
        // would then dereference it.
        EXPECT_TRUE(store) << error;
        return store;
    }
    // Closes without an explicit save: closing writes what is pending.
    std::unique_ptr<SettingsStore> Reopen(std::unique_ptr<SettingsStore> store) {
        // The old store has to be gone before Make() runs; otherwise the new one would load the
        // file before the pending writes had reached it.
        store.reset();
        return Make();
    }
};

// Members are built in order and destroyed in reverse: the kind exists before it makes the store,
// and the store closes before the kind's temporary folder goes away.
template <typename Kind>
class PrefsSemanticsTest : public ::testing::Test {
  protected:
    Kind kind;
    std::unique_ptr<SettingsStore> store = kind.Make();
    void Reopen() { store = kind.Reopen(std::move(store)); }
};

using Kinds = ::testing::Types<MemoryKind, SqliteKind>;
// Names the two runs in the test output, which gtest would otherwise number. Whatever is not
// MemoryKind is called Sqlite, so a third kind needs its own case here.
class KindNames {
  public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryKind> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PrefsSemanticsTest, Kinds, KindNames);

TYPED_TEST(PrefsSemanticsTest, MissingKeysReadTheirDefaults) {
    // The second pass runs on a reopened store: reading with a default must not have created a
    // key, in memory or on disk.
    for (int pass = 0; pass < 2; ++pass) {
        // Taken anew in each pass, because Reopen() may replace the store object and leave an
        // older reference dangling.
        SettingsStore& s = *this->store;
        EXPECT_FALSE(s.HasKey("Coins"));
        EXPECT_EQ(s.GetInt("Coins"), 0);
        EXPECT_EQ(s.GetInt("Level", 1), 1);
        EXPECT_EQ(s.GetFloat("Volume"), 0.f);
        EXPECT_EQ(s.GetFloat("Volume", 0.75f), 0.75f);
        EXPECT_EQ(s.GetString("LevelOrderPrefs"), "");
        EXPECT_EQ(s.GetString("Name", "none"), "none");
        EXPECT_TRUE(s.All().empty());
        this->Reopen();
    }
}

TYPED_TEST(PrefsSemanticsTest, AValueIsReadOnlyByTheGetterOfItsType) {
    // The int 42 and the string "42" are both here to show that no getter converts. After storing
    // the string, GetInt("k", -7) gives -7 and not 42.
    const std::pair<PrefType, PrefValue> cases[] = {
        {PrefType::Int, 42},
        {PrefType::Float, 2.5f},
        {PrefType::String, std::string("42")},
    };
    for (const auto& [type, value] : cases) {
        SCOPED_TRACE(Show(value));
        // The store is shared by all cases, and the checks below expect exactly one entry.
        this->store->DeleteAll();
        Set(*this->store, "k", value);
        for (int pass = 0; pass < 2; ++pass) {
            SettingsStore& s = *this->store;
            EXPECT_TRUE(s.HasKey("k"));
            EXPECT_EQ(s.GetInt("k", -7), type == PrefType::Int ? 42 : -7);
            EXPECT_EQ(s.GetFloat("k", -7.f), type == PrefType::Float ? 2.5f : -7.f);
            EXPECT_EQ(s.GetString("k", "def"), type == PrefType::String ? "42" : "def");
            const auto all = s.All();
            ASSERT_EQ(all.size(), 1u);
            EXPECT_EQ(all[0].key, "k");
            EXPECT_EQ(all[0].type, type);
            EXPECT_TRUE(SameValue(all[0].value, value));
            this->Reopen();
        }
    }
}

TYPED_TEST(PrefsSemanticsTest, SettingAnotherTypeReplacesTheKey) {
    // Both writes are pending together when the store is reopened, so the later one has to win in
    // the file as well, without leaving a second row.
    this->store->SetInt("Sound", 1);
    this->store->SetString("Sound", "on");
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("Sound", -1), -1);
    EXPECT_EQ(this->store->GetString("Sound"), "on");
    ASSERT_EQ(this->store->All().size(), 1u);
    EXPECT_EQ(this->store->All()[0].type, PrefType::String);

    this->store->SetFloat("Sound", 0.5f);
    this->Reopen();
    EXPECT_EQ(this->store->GetString("Sound", "gone"), "gone");
    EXPECT_EQ(this->store->GetFloat("Sound"), 0.5f);
}

TYPED_TEST(PrefsSemanticsTest, DeleteKeyRemovesOnlyThatKey) {
    this->store->SetInt("Coins", 10);
    this->store->SetInt("Level", 3);
    this->Reopen();
    this->store->DeleteKey("Coins");
    // Deleting a key that was never written has to be harmless and must not disturb the other
    // pending delete.
    this->store->DeleteKey("NeverWritten");
    this->Reopen();
    EXPECT_FALSE(this->store->HasKey("Coins"));
    EXPECT_EQ(this->store->GetInt("Coins", 5), 5);
    EXPECT_EQ(this->store->GetInt("Level"), 3);
    EXPECT_EQ(this->store->All().size(), 1u);
}

TYPED_TEST(PrefsSemanticsTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    for (int i = 0; i < 50; ++i) this->store->SetInt("Level_Progress_" + std::to_string(i), i);
    this->Reopen();
    // The delete and the new key are pending at the same time. FT has to survive the close
    // although the deletion of everything is written with it.
    this->store->DeleteAll();
    this->store->SetInt("FT", 1);
    EXPECT_EQ(this->store->All().size(), 1u);
    this->Reopen();
    EXPECT_FALSE(this->store->HasKey("Level_Progress_7"));
    EXPECT_EQ(this->store->GetInt("FT"), 1);
    ASSERT_EQ(this->store->All().size(), 1u);
}

TYPED_TEST(PrefsSemanticsTest, KeysAndValuesRoundTripExactly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Strings with a nul inside are given an explicit length, since the constructor would
    // otherwise stop at the nul: "a\0b" with 3 keeps all three bytes. The keys must stay distinct,
    // because the test expects as many entries as there are cases.
    const std::pair<std::string, PrefValue> cases[] = {
        {"int min", INT_MIN},
        {"int max", INT_MAX},
        {"minus one", -1},
        {"zero float", 0.f},
        {"negative zero", -0.f},
        {"pi", 3.14159274f},
        {"float max", std::numeric_limits<float>::max()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"infinity", inf},
        {"minus infinity", -inf},
        {"nan", nan},
        {"empty string", std::string()},
        {"json", std::string(R"({"order":[3,1,2],"q":"it's \"x\""})")},
        {"unicode", std::string("Münze \xF0\x9F\xAA\x99 コイン")},
        {"embedded nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
        {"", 7},
        {"'; DROP TABLE prefs; --", std::string("still here")},
        {std::string("key\0nul", 7), 8},
        {"ключ", 9.5f},
    };
    for (const auto& [key, value] : cases) Set(*this->store, key, value);
    this->Reopen();
    const auto all = this->store->All();
    ASSERT_EQ(all.size(), std::size(cases));
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("key \"" + key + "\"");
        const auto it = std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.key == key; });
        ASSERT_NE(it, all.end());
        EXPECT_TRUE(SameValue(it->value, value)) << Show(it->value) << " instead of " << Show(value);
        // Relies on PrefType's values following the order of the variant's alternatives, so that
        // index 0 is the int type. Reordering either one breaks this cast.
        EXPECT_EQ(it->type, static_cast<PrefType>(value.index()));
    }
    EXPECT_TRUE(
        std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.key < b.key; }));
}

// The keys and int values of the store, in key order.
std::vector<std::pair<std::string, int>> IntsOf(const SettingsStore& store) {
    // A value that is not an int shows up as -999, so a key that became a string still makes two
    // lists differ instead of being left out.
    std::vector<std::pair<std::string, int>> ints;
    for (const auto& entry : store.All()) ints.emplace_back(entry.key, store.GetInt(entry.key, -999));
    return ints;
}

// A unit left by an exception puts back exactly what the store held when the outermost unit began,
// whatever it did meanwhile; a unit that ends normally keeps everything.
TYPED_TEST(PrefsSemanticsTest, AUnitLeftByAnExceptionUndoesItsChanges) {
    using Ints = std::vector<std::pair<std::string, int>>;
    struct Case {
        const char* name;
        void (*act)(SettingsStore&);
    };
    // Each case starts from a=1, b=2 and pending=4. Kept, the first leaves a=11, new=1, pending=4;
    // the second leaves b=7, c=8, since its DeleteAll takes the pending key too; the third leaves
    // a=3, c=-999 (a string), pending=4.
    const Case cases[] = {
        {"set, add and delete",
         [](SettingsStore& s) {
             s.SetInt("a", 10);
             s.SetInt("new", 1);
             s.DeleteKey("b");
             s.SetInt("a", 11);
         }},
        {"delete all, then write",
         [](SettingsStore& s) {
             s.SetInt("a", 5);
             s.DeleteAll();
             s.SetInt("b", 7);
             s.SetInt("c", 8);
         }},
        {"inner unit ends, outer is left",
         [](SettingsStore& s) {
             {
                 // The inner unit ends normally, yet its changes must still be undone when the
                 // outer one is left by the exception.
                 eng::CommitUnit inner(s);
                 s.SetInt("a", 3);
                 s.DeleteKey("b");
             }
             s.SetString("c", "x");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->store->DeleteAll();
        this->store->SetInt("a", 1);
        this->store->SetInt("b", 2);
        this->Reopen();
        // A pending change from before the unit stays.
        this->store->SetInt("pending", 4);
        // Taken after the pending write, so the rollback has to restore that write too and not
        // just what the file held.
        const Ints before = IntsOf(*this->store);
        try {
            eng::CommitUnit unit(*this->store);
            c.act(*this->store);
            // Neither call may write here. If one did, the reopened store further down would show
            // changes that had been rolled back.
            this->store->Flush();
            this->store->Save();
            // Unwinding destroys the unit before the handler is entered, so the rollback is
            // complete when the checks below run.
            throw std::runtime_error("mid-unit");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(this->store->InUnit());
        EXPECT_EQ(IntsOf(*this->store), before);
        this->Reopen();
        EXPECT_EQ(IntsOf(*this->store), before);

        {
            // The same action again, this time with a normal end. It starts from the same state,
            // because the rollback has just been shown to restore it.
            eng::CommitUnit unit(*this->store);
            c.act(*this->store);
        }
        const Ints after = IntsOf(*this->store);
        EXPECT_NE(after, before);
        this->Reopen();
        EXPECT_EQ(IntsOf(*this->store), after);
    }
}

TEST(PrefsMemoryTest, CountsSaves) {
    MemorySettingsStore store;
    store.SetInt("Coins", 3);
    store.Flush();
    // A flush is not a save: the count stays at 0 until Save() is called, and then rises with each
    // call even when nothing changed in between.
    EXPECT_EQ(store.SaveCount(), 0);
    store.Save();
    store.Save();
    EXPECT_EQ(store.SaveCount(), 2);
}

// --- The SQLite store ---------------------------------------------------------------------------

class PrefsSqliteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::logging::Setup("", false);
        ASSERT_FALSE(dir.Path().empty());
    }

    std::unique_ptr<SqliteSettingsStore> Open() {
        std::string error;
        auto store = SqliteSettingsStore::Open(path, &error);
        EXPECT_TRUE(store) << error;
        // A successful open leaves the message empty even when a damaged file had to be set aside.
        // The damage tests come through here too and learn of the damage from the log and
        // LostSavedData().
        EXPECT_EQ(error, "");
        return store;
    }

    // Log lines written since `from` that contain `text`.
    static std::vector<std::string> LogLinesWith(size_t from, const std::string& text) {
        // `from` is a Count() taken before the step under test, which keeps lines from earlier
        // steps out of the result.
        std::vector<std::string> found;
        for (auto& line : eng::logging::Capture().LinesSince(from)) {
            if (line.find(text) != std::string::npos) found.push_back(std::move(line));
        }
        return found;
    }

    std::vector<std::string> FileValue(const std::string& key) {
        // Looks in the file and not in the store, so pending writes do not show; a key without a
        // row gives an empty list. The key is pasted between single quotes and must not contain
        // one.
        return Query(path, "SELECT value FROM prefs WHERE key = '" + key + "'");
    }

    // Has to stay declared before path, whose initializer uses it. It also outlives the stores,
    // which are locals of the test bodies.
    TempDir dir;
    std::string path = dir.File("prefs.db");
};

TEST_F(PrefsSqliteTest, WritesReachTheFileOnlyAtFlushOrSave) {
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_TRUE(FileValue("a").empty());

    store->Flush();
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(FileValue("a"), std::vector<std::string>{"1"});

    store->SetString("b", "two");
    store->DeleteKey("a");
    // The delete is only pending, so the file still has the old value while the store no longer
    // has the key.
    EXPECT_EQ(FileValue("a"), std::vector<std::string>{"1"});
    store->Save();
    EXPECT_TRUE(FileValue("a").empty());
    EXPECT_EQ(FileValue("b"), std::vector<std::string>{"two"});

    // Writing what is already there leaves nothing for the next frame to do.
    store->SetString("b", "two");
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasPendingWrites());
    store->SetFloat("c", 0.f);
    store->Flush();
    // 0 and -0 compare equal as floats, so a plain comparison would take this for a repeated value
    // and drop the write.
    store->SetFloat("c", -0.f);
    EXPECT_TRUE(store->HasPendingWrites());
}

// The frame's flush and the game's saves never write a part of a unit; its end writes all of it.
TEST_F(PrefsSqliteTest, FlushAndSaveInsideAUnitWaitForItsEnd) {
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("before", 1);
    {
        eng::CommitUnit unit(*store);
        store->SetInt("taken", 1);
        store->Save();
        store->Flush();
        {
            eng::CommitUnit inner(*store);
            store->SetInt("count", 1);
            store->Save();
        }
        // The end of the inner unit must not end the outer one, even though a Save() was asked for
        // inside it.
        EXPECT_TRUE(store->InUnit());
        store->SetInt("progress", 1);
        store->Flush();
        // The count is 0 and not 1: even "before", set ahead of the unit, waits, although Save()
        // and Flush() were both called in the meantime.
        EXPECT_EQ(Query(path, "SELECT count(*) FROM prefs"), std::vector<std::string>{"0"});
    }
    // A Save() was asked for inside, so the end wrote at once, with what came before the unit.
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(Query(path, "SELECT key FROM prefs ORDER BY key"),
              (std::vector<std::string>{"before", "count", "progress", "taken"}));

    // Without a Save() inside, the unit waits for the frame's flush, whole.
    {
        eng::CommitUnit unit(*store);
        store->SetInt("taken", 2);
        store->SetInt("count", 2);
    }
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_EQ(FileValue("taken"), std::vector<std::string>{"1"});
    store->Flush();
    EXPECT_EQ(FileValue("taken"), std::vector<std::string>{"2"});
    EXPECT_EQ(FileValue("count"), std::vector<std::string>{"2"});
}

TEST_F(PrefsSqliteTest, ReadsComeFromTheCacheNotTheFile) {
    {
        auto store = Open();
        store->SetInt("Coins", 5);
    }
    auto store = Open();
    // An UPDATE returns no rows, so the empty result alone says little. The next line confirms
    // that the file really changed, which leaves the cache as the only source of the 5 read after
    // it.
    ASSERT_TRUE(Query(path, "UPDATE prefs SET value = 999 WHERE key = 'Coins'").empty());
    EXPECT_EQ(FileValue("Coins"), std::vector<std::string>{"999"});
    EXPECT_EQ(store->GetInt("Coins"), 5);
}

TEST_F(PrefsSqliteTest, DeleteAllThenWritesPersistInOrder) {
    {
        auto store = Open();
        store->SetInt("old", 1);
        store->Save();
        // Everything from here to the next Save() is written in one go. "new" lies between two
        // deletes and must not reach the file; writing all sets after a single delete would
        // wrongly keep it.
        store->DeleteAll();
        store->SetInt("new", 2);
        store->DeleteAll();
        store->SetInt("newer", 3);
        store->Save();
        EXPECT_EQ(Query(path, "SELECT key FROM prefs"), std::vector<std::string>{"newer"});
    }
    auto store = Open();
    ASSERT_EQ(store->All().size(), 1u);
    EXPECT_EQ(store->GetInt("newer"), 3);
}

TEST_F(PrefsSqliteTest, FileIsInWalMode) {
    auto store = Open();
    store->Save();
    // WAL mode is recorded in the database file itself, so another connection sees it too.
    EXPECT_EQ(Query(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(PrefsSqliteTest, UnreadableRowsAreSkippedAndKeptInTheFile) {
    {
        auto store = Open();
        store->SetInt("good", 1);
    }
    // Each row is unreadable in its own way: an unknown type number, text under the int type, a
    // value of 2^32 that does not fit an int (cut to 32 bits it would read as 0), and a key that
    // is a blob.
    ASSERT_TRUE(Query(path,
                      "INSERT INTO prefs VALUES ('odd type', 7, 1), ('text int', 0, 'x'), "
                      "('too big', 0, 4294967296), (x'00ff', 2, 'blob key')")
                    .empty());
    const size_t mark = eng::logging::Capture().Count();
    auto store = Open();
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("odd type"));
    EXPECT_EQ(store->GetInt("text int", -1), -1);
    EXPECT_EQ(store->GetInt("too big", -1), -1);
    EXPECT_EQ(store->All().size(), 1u);
    EXPECT_EQ(LogLinesWith(mark, "ignoring the saved key").size(), 4u);
    // A key that is not text is named as it is, not after the row read before it.
    EXPECT_EQ(LogLinesWith(mark, "\"x'00ff'\"").size(), 1u);
    store->SetInt("good", 2);
    store->Save();
    // One good row plus the four ignored ones. Saving a changed key must not rewrite the table
    // from the cache, which would drop the rows the store could not read.
    EXPECT_EQ(Query(path, "SELECT count(*) FROM prefs"), std::vector<std::string>{"5"});
}

// Damaged files: each is moved aside untouched, logged once, and replaced by a working store.
struct Damage {
    const char* name;
    // Turns the bytes of a good store (about 200 KiB) into the damaged file's bytes.
    std::string (*make)(const std::string& good);
    // Of its 2000 rows, at least this many are still read and saved into the new store.
    size_t rowsThatStillRead = 0;
};

// The seed is fixed, so the damage is the same on each run and a failure can be repeated. A
// shorter result is a prefix of a longer one.
std::string RandomBytes(size_t n) {
    std::mt19937 rng(1234);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// The sizes follow SQLite's layout: a 100-byte header at the start of the file, then pages counted
// here as 4096 bytes. Cases without a third value promise no surviving rows. A missing last page
// costs at most one page of rows, and at 85 bytes or more of key and value a row, that is 48 at
// most, well within the 100 allowed.
const Damage kDamages[] = {
    {"random bytes", [](const std::string&) { return RandomBytes(8192); }},
    {"a few random bytes", [](const std::string&) { return RandomBytes(10); }},
    {"text file", [](const std::string&) { return std::string("Coins=10\nLevel=3\n"); }},
    {"header only", [](const std::string& good) { return good.substr(0, 100); }},
    {"truncated to one page", [](const std::string& good) { return good.substr(0, 4096); }},
    {"truncated to half", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"last page missing", [](const std::string& good) { return good.substr(0, good.size() - 4096); }, 1900},
    {"page overwritten",
     [](const std::string& good) {
         std::string bad = good;
         // Replaces bytes 4096 to 8191, the second page. The first page with the file header stays
         // intact, so the file still looks like a database at its start.
         bad.replace(4096, 4096, RandomBytes(4096));
         return bad;
     }},
};

// gtest finds this by argument lookup and prints the name; without it the parameter would be
// dumped as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class PrefsCorruptionTest : public PrefsSqliteTest, public ::testing::WithParamInterface<Damage> {};

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes exact for the comparisons. A file that cannot be opened reads as
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_P(PrefsCorruptionTest, FileIsMovedAsideAndAFreshStoreWorks) {
    {
        // The block closes the store before its file is read below; until then rows may still be
        // in the write-ahead log and not in the main file.
        auto store = Open();
        for (int i = 0; i < 2000; ++i) store->SetString("key " + std::to_string(i), std::string(80, 'v'));
    }
    const std::string damaged = GetParam().make(ReadFile(path));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;

    const size_t mark = eng::logging::Capture().Count();
    auto store = Open();
    ASSERT_TRUE(store);

    const auto aside = FilesStartingWith(dir.Path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(prefs\.db\.corrupt-\d{10,})"))) << aside[0];
    // Compared with the bytes written above, so the file must be moved as it was, without a repair
    // or a rewrite on the way.
    EXPECT_EQ(ReadFile(dir.File(aside[0])), damaged);
    const auto lines = LogLinesWith(mark, path);
    // Exactly one line may name the path: the damage is reported, and not once for each row or
    // attempt.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(aside[0]), std::string::npos) << lines[0];
    // What still read came along, exactly as it was saved; the rest is lost, and the store says so.
    EXPECT_TRUE(store->LostSavedData());
    // Each of these damages costs at least one row, so a full 2000 would mean that the damage
    // missed the table.
    EXPECT_LT(store->All().size(), 2000u);
    EXPECT_GE(store->All().size(), GetParam().rowsThatStillRead);
    for (const auto& entry : store->All()) {
        ASSERT_TRUE(std::regex_match(entry.key, std::regex(R"(key \d+)"))) << entry.key;
        EXPECT_EQ(store->GetString(entry.key), std::string(80, 'v')) << entry.key;
    }

    store->SetInt("Coins", 12);
    store->Save();
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("Coins"), 12);
    // The flag speaks of the open that met the damage. The replacement is a good file, so opening
    // it again reports no loss and, as checked next, sets nothing more aside.
    EXPECT_FALSE(store->LostSavedData());
    EXPECT_EQ(FilesStartingWith(dir.Path(), "prefs.db.corrupt-").size(), 1u);
    EXPECT_EQ(Query(path, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
}

INSTANTIATE_TEST_SUITE_P(Damages, PrefsCorruptionTest, ::testing::ValuesIn(kDamages), [](const auto& info) {
    // gtest accepts only letters, digits and underscores in these names, so "page overwritten"
    // becomes "page_overwritten".
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// Has to equal the page size of the store's file, since the helpers below turn page numbers into
// byte offsets with it.
constexpr size_t kPage = 4096;

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    // Goes through uint8_t because a plain char may be signed, and a byte of 0x80 or more would
    // then set all the higher bits. The bytes 00 00 01 02 give 258.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The 1-based numbers of the table's leaf pages (the table is a key-ordered b-tree).
std::vector<size_t> LeafPages(const std::string& file) {
    std::vector<size_t> leaves;
    // Page N starts at byte (N - 1) * 4096. Page 1 is left out because the file header comes first
    // there, so its type byte lies elsewhere. 0x0a marks a leaf of an index b-tree, the form
    // SQLite uses for WITHOUT ROWID tables.
    for (size_t page = 2; page * kPage <= file.size(); ++page)
        if (static_cast<uint8_t>(file[(page - 1) * kPage]) == 0x0a) leaves.push_back(page);
    return leaves;
}

// Damages one chosen page of a real store instead of the whole file, so a test can say which rows
// must survive. The usual order is MakeStore, then Damage, then Open and KeysHeld.
class PrefsSalvageTest : public PrefsSqliteTest {
  protected:
    // A closed store of `keys` rows "key N" = 80 x 'v', minus those `drop` says to delete.
    std::string MakeStore(int keys, bool (*drop)(int)) {
        {
            auto store = Open();
            for (int i = 0; i < keys; ++i) store->SetString("key " + std::to_string(i), std::string(80, 'v'));
            // The rows have to be in the file before the deletes begin. Otherwise both would meet
            // in memory, no page would be emptied, and there would be no free page to damage.
            store->Save();
            for (int i = 0; i < keys; ++i)
                if (drop(i)) store->DeleteKey("key " + std::to_string(i));
        }
        // Read after the block has closed the store, which is also what writes the deletes.
        return ReadFile(path);
    }
    void Damage(std::string file, size_t page) {
        file.replace((page - 1) * kPage, kPage, RandomBytes(kPage));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
        // Makes sure that SQLite notices the damage; a page it did not object to would leave the
        // test with nothing to prove.
        ASSERT_NE(Query(path, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
    }
    // The keys the store holds, each checked to hold what was saved.
    std::set<int> KeysHeld(const SqliteSettingsStore& store) {
        std::set<int> held;
        for (const auto& entry : store.All()) {
            EXPECT_EQ(store.GetString(entry.key), std::string(80, 'v')) << entry.key;
            // Skips the four characters "key ", so "key 1499" gives 1499.
            held.insert(std::stoi(entry.key.substr(4)));
        }
        return held;
    }
};

// SQLite's check faults a broken free page, yet every row reads: all of them are kept, the damaged
// file is set aside, and nothing counts as lost.
TEST_F(PrefsSalvageTest, ADamagedFreePageLosesNothing) {
    const std::string file = MakeStore(2000, [](int i) { return i >= 500 && i < 1500; });
    // The four bytes at offset 32 of the file header hold the number of the first page of the free
    // list, or 0 when there is none. Page 1 is never free, hence the check for more than 1.
    const uint32_t trunk = BigEndian32(file, 32);
    ASSERT_GT(trunk, 1u) << "the deletes left no free page";
    Damage(file, trunk);

    auto store = Open();
    ASSERT_TRUE(store);
    const std::set<int> held = KeysHeld(*store);
    EXPECT_EQ(held.size(), 1000u);
    // The numbers on both edges of the deleted range 500 to 1499 are checked, since salvaging must
    // neither lose a neighbour nor bring back a deleted row.
    EXPECT_TRUE(held.count(0) && held.count(499) && held.count(1500) && held.count(1999));
    EXPECT_FALSE(held.count(500) || held.count(1499));
    EXPECT_FALSE(store->LostSavedData());
    EXPECT_EQ(FilesStartingWith(dir.Path(), "prefs.db.corrupt-").size(), 1u);
    EXPECT_EQ(Query(path, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
    // Saved into the new file, not only held in memory.
    store.reset();
    EXPECT_EQ(Query(path, "SELECT count(*) FROM prefs"), std::vector<std::string>{"1000"});
}

// A broken page of the table: its rows are lost, every other row is kept, and the store says so.
TEST_F(PrefsSalvageTest, ADamagedTablePageLosesOnlyItsRows) {
    const std::string file = MakeStore(2000, [](int) { return false; });
    const std::vector<size_t> leaves = LeafPages(file);
    ASSERT_GE(leaves.size(), 10u);
    // A leaf holds rows and no links to other pages, so breaking one costs its own rows and leaves
    // the way to the others intact.
    Damage(file, leaves[leaves.size() / 2]);

    auto store = Open();
    ASSERT_TRUE(store);
    const std::set<int> held = KeysHeld(*store);
    // One page holds a few dozen of these rows.
    EXPECT_LT(held.size(), 2000u);
    // A row has at least 85 bytes of key and value, so a page of 4096 holds 48 at most; losing
    // more than that would mean that readable pages were dropped too.
    EXPECT_GT(held.size(), 1900u);
    EXPECT_TRUE(store->LostSavedData());
    const auto aside = FilesStartingWith(dir.Path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(dir.File(aside[0])).size(), file.size());
    store.reset();
    EXPECT_EQ(Query(path, "SELECT count(*) FROM prefs"),
              std::vector<std::string>{std::to_string(held.size())});
}

TEST_F(PrefsSqliteTest, ForeignDatabaseIsMovedAsideWithItsLog) {
    // Another program's database, its table still in the log: closed without a checkpoint.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Without this, closing the last connection would copy the log into the database and delete
    // it, and the test would lose its subject.
    sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode=WAL; CREATE TABLE prefs (name TEXT, score INTEGER); "
                           "INSERT INTO prefs VALUES ('x', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));

    auto store = Open();
    ASSERT_TRUE(store);
    // The table has the right name but neither key, type nor value columns, so no row of it can be
    // carried over.
    EXPECT_TRUE(store->All().empty());
    const auto aside = FilesStartingWith(dir.Path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 2u);  // the database and its log
    // The log went along under the name SQLite looks for, so the file moved aside still reads whole.
    const std::string moved = aside[0].size() < aside[1].size() ? aside[0] : aside[1];
    EXPECT_EQ(Query(dir.File(moved), "SELECT name FROM prefs"), std::vector<std::string>{"x"});
    store->SetInt("Coins", 1);
    store->Save();
    EXPECT_EQ(Query(path, "SELECT key FROM prefs"), std::vector<std::string>{"Coins"});
}

// A table named like ours but made otherwise would refuse or drop writes: the file goes aside like a
// damaged one, the rows that read come along, and writes then last.
TEST_F(PrefsSqliteTest, ATableOfOurNameButNotOurLayoutIsSetAsideAndItsRowsKept) {
    struct Case {
        const char* name;
        const char* sql;
        int coins;  // what "Coins" reads after opening
    };
    // The tables resist writes in different ways: an integer key refuses text, the extra column is
    // NOT NULL and has no default, a table without a key cannot tell a repeated key, the trigger
    // drops inserts without an error, and the index allows one row per type. The last two have the
    // expected columns and differ only by what is attached to the table. The first holds no row,
    // so Coins reads 0.
    const Case cases[] = {
        {"integer keys", "CREATE TABLE prefs (key INTEGER PRIMARY KEY, type INTEGER, value)", 0},
        {"a column more",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value, since INTEGER NOT NULL);"
         "INSERT INTO prefs VALUES ('Coins', 0, 7, 1)",
         7},
        {"no key",
         "CREATE TABLE prefs (key TEXT, type INTEGER, value); INSERT INTO prefs VALUES ('Coins', 0, 7)", 7},
        {"a trigger that drops writes",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
         "INSERT INTO prefs VALUES ('Coins', 0, 7);"
         "CREATE TRIGGER drop_writes BEFORE INSERT ON prefs BEGIN SELECT RAISE(IGNORE); END",
         7},
        {"a unique index",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
         "INSERT INTO prefs VALUES ('Coins', 0, 7); CREATE UNIQUE INDEX one_per_type ON prefs (type)",
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, its set-aside file included, or the count of one
        // below would grow with each case.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove(entry.path());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);

        auto store = Open();
        ASSERT_TRUE(store);
        EXPECT_EQ(FilesStartingWith(dir.Path(), "prefs.db.corrupt-").size(), 1u);
        EXPECT_EQ(store->GetInt("Coins"), c.coins);
        store->SetInt("Coins", 12);
        // A second int besides Coins: under the unique index on type, the two rows could not exist
        // together.
        store->SetInt("Level", 3);
        store->Save();
        EXPECT_FALSE(store->SavesFailing());
        // An ignored insert reports no error, so SavesFailing() alone could not reveal it. Only a
        // store loaded again from the file shows that both values arrived.
        store.reset();
        store = Open();
        EXPECT_EQ(store->GetInt("Coins"), 12);
        EXPECT_EQ(store->GetInt("Level"), 3);
    }
}

// A store is never an empty file once opened, so an empty one lost what it held: it is said.
TEST_F(PrefsSqliteTest, AnEmptyFileIsToldAsLost) {
    // Opening with trunc and writing nothing leaves a file of zero bytes, which is not the same as
    // a missing file: a missing one, tried further down, is simply a new store.
    std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
    const size_t mark = eng::logging::Capture().Count();
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->LostSavedData());
    EXPECT_EQ(LogLinesWith(mark, "the file is empty").size(), 1u);
    store->SetInt("Coins", 1);
    store.reset();
    // A store it made itself is not empty, even when it never had a key.
    store = Open();
    EXPECT_FALSE(store->LostSavedData());
    store.reset();
    // The store was closed just before, so the next open finds no file and creates one; it is then
    // closed without ever holding a key.
    std::filesystem::remove(path);
    store = Open();
    store.reset();
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    store = Open();
    EXPECT_FALSE(store->LostSavedData());
}

TEST_F(PrefsSqliteTest, SecondCorruptionInTheSameSecondKeepsBothFiles) {
    for (int round = 0; round < 2; ++round) {
        // The second round overwrites the replacement store made by the first. Both rounds
        // normally finish within one second, so a name built from the time alone would repeat and
        // one damaged file would replace the other.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << RandomBytes(5000 + static_cast<size_t>(round));
        auto store = Open();
        ASSERT_TRUE(store);
    }
    EXPECT_EQ(FilesStartingWith(dir.Path(), "prefs.db.corrupt-").size(), 2u);
}

// Folders and files that cannot be used: Open fails with a message naming the path.
TEST_F(PrefsSqliteTest, UnusablePlacesFailWithAMessageNamingThem) {
    std::ofstream(dir.File("plain-file")) << "x";
    std::filesystem::create_directory(dir.File("a-folder"));
    struct Case {
        std::string path;
        std::string named;  // what the message must mention
    };
    // In turn: a folder that does not exist, a plain file used as a folder, a folder where the
    // file should be, and an empty path.
    std::vector<Case> cases = {
        {dir.File("missing/prefs.db"), dir.File("missing")},
        {dir.File("plain-file/prefs.db"), dir.File("plain-file")},
        {dir.File("a-folder"), dir.File("a-folder")},
        {"", "no path"},
    };
    // Not writable even by root.
    if (std::filesystem::is_directory("/proc/self")) cases.push_back({"/proc/self/prefs.db", "/proc/self"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        auto store = SqliteSettingsStore::Open(c.path, &error);
        EXPECT_FALSE(store);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
    // A caller may pass no place for the message, and the failure must then still be a plain null
    // result.
    EXPECT_FALSE(SqliteSettingsStore::Open(dir.File("missing/prefs.db"), nullptr));
    // A folder in the file's place is not a damaged store, so it must stay where it is and not be
    // renamed.
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "a-folder.corrupt").empty());
}

}  // namespace
