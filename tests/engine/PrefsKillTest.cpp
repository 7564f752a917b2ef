// The store under kill -9: a child process writes, the parent kills it and checks the file.

#include "PrefsChild.h"
#include "PrefsTestUtil.h"
#include "engine/prefs/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

namespace {

using eng::SettingsStore;
using eng::SqliteSettingsStore;
using prefs_test::Child;
using prefs_test::FilesStartingWith;
using prefs_test::KillAndCollect;
using prefs_test::OpenOrExit;
using prefs_test::Query;
using prefs_test::ReadReport;
using prefs_test::Report;
using prefs_test::Spawn;
using prefs_test::TempDir;

// Once an action's report is out, the child is killed; what it did must be on disk or not, as listed.
struct KillCase {
    const char* name;
    void (*act)(SettingsStore&);
    std::vector<std::pair<std::string, int>> after;  // every key left, with its value
};

const KillCase kKillCases[] = {
    {"save",
     [](SettingsStore& s) {
         s.SetInt("new", 2);
         s.Save();
     },
     {{"new", 2}, {"old", 1}}},
    {"flush",
     [](SettingsStore& s) {
         s.SetInt("new", 2);
         s.Flush();
     },
     {{"new", 2}, {"old", 1}}},
    {"overwrite and save",
     [](SettingsStore& s) {
         s.SetInt("old", 5);
         s.Save();
     },
     {{"old", 5}}},
    {"delete key and flush",
     [](SettingsStore& s) {
         s.DeleteKey("old");
         s.Flush();
     },
     {}},
    {"delete all and save",
     [](SettingsStore& s) {
         s.DeleteAll();
         s.Save();
     },
     {}},
    // What the last frame wrote without a flush is the one thing a kill may take.
    {"no flush",
     [](SettingsStore& s) {
         s.SetInt("new", 2);
         s.DeleteKey("old");
     },
     {{"old", 1}}},
    // Saves and flushes inside a unit wait for its end, so a kill before it keeps the state before.
    {"unit not ended",
     [](SettingsStore& s) {
         // Never ended: the child dies inside it.
         (void)new eng::CommitUnit(s);
         s.SetInt("old", 5);
         s.Save();
         s.SetInt("new", 2);
         s.Flush();
     },
     {{"old", 1}}},
    {"unit ended after a save inside",
     [](SettingsStore& s) {
         eng::CommitUnit unit(s);
         s.SetInt("old", 5);
         s.Save();
         s.SetInt("new", 2);
     },
     {{"new", 2}, {"old", 5}}},
    {"flush then more",
     [](SettingsStore& s) {
         s.DeleteAll();
         s.Flush();
         s.SetInt("new", 2);
     },
     {}},
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsKillCaseTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(PrefsKillCaseTest, KilledRightAfterTheActionTheFileHoldsExactlyWhatWasWritten) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        std::string error;
        auto store = SqliteSettingsStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        store->SetInt("old", 1);
    }
    Child child = Spawn([&](int fd) {
        auto store = OpenOrExit(path);
        GetParam().act(*store);
        Report(fd, 1);
        for (;;) pause();
    });
    ASSERT_GT(child.pid, 0);
    int done = 0;
    ASSERT_TRUE(ReadReport(child.reports, &done));
    KillAndCollect(child);

    std::string error;
    auto store = SqliteSettingsStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    std::vector<std::pair<std::string, int>> left;
    for (const auto& entry : store->All()) left.emplace_back(entry.key, store->GetInt(entry.key));
    EXPECT_EQ(left, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Actions, PrefsKillCaseTest, ::testing::ValuesIn(kKillCases), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// A child saves in a loop, reporting each index once its Save() has returned, and is killed at a
// random moment: mid-commit, mid-checkpoint or between saves. Every reported save must be there.
TEST(PrefsKillTest, CompletedSavesSurviveKillsAtRandomMoments) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(200, 8000);

    int last = 0;  // the highest index on disk after the previous round
    size_t saves = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child child = Spawn([&](int fd) {
            auto store = OpenOrExit(path);
            Report(fd, 0);
            for (int i = store->GetInt("last") + 1;; ++i) {
                store->SetInt("k" + std::to_string(i), i);
                store->SetString("s" + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
                store->SetInt("last", i);
                store->Save();
                Report(fd, i);
            }
        });
        ASSERT_GT(child.pid, 0);
        // Odd rounds may also land while the child is still opening the store.
        int opened = -1;
        if (round % 2 == 0) {
            ASSERT_TRUE(ReadReport(child.reports, &opened));
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        std::vector<int> reports = KillAndCollect(child);
        if (opened == 0) reports.insert(reports.begin(), 0);
        const int confirmed = reports.size() > 1 ? reports.back() : last;
        saves += reports.size() > 1 ? reports.size() - 1 : 0;

        ASSERT_EQ(Query(path, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
        std::string error;
        auto store = SqliteSettingsStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(FilesStartingWith(dir.Path(), "prefs.db.corrupt").empty());
        // The kill may fall between a Save() and its report, so one more may be there.
        const int now = store->GetInt("last");
        ASSERT_GE(now, confirmed);
        ASSERT_LE(now, confirmed + 1);
        int missing = 0;
        for (int i = 1; i <= now; ++i) {
            if (store->GetInt("k" + std::to_string(i), -1) != i) ++missing;
            if (store->GetString("s" + std::to_string(i)).size() != 300) ++missing;
        }
        EXPECT_EQ(missing, 0) << "of " << now << " saves";
        EXPECT_FALSE(store->HasKey("k" + std::to_string(now + 1)));
        last = now;
    }
    RecordProperty("saves", static_cast<int>(saves));
    // Otherwise no kill landed in the loop and the test proved nothing.
    EXPECT_GT(saves, 0u);
}

// The shape of a find: several keys written with saves between them, as one unit. Killed at random
// moments, the file always holds all of a find or none of it.
TEST(PrefsKillTest, UnitsAreNeverTornByKills) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(500, 8000);

    int units = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child child = Spawn([&](int fd) {
            auto store = OpenOrExit(path);
            Report(fd, 0);
            for (int i = store->GetInt("taken") + 1;; ++i) {
                {
                    eng::CommitUnit unit(*store);
                    store->SetInt("taken", i);
                    store->SetString("pad" + std::to_string(i % 7), std::string(500, 'p'));
                    store->Save();
                    store->SetInt("count", i);
                    store->Flush();
                    store->SetInt("progress", i);
                    store->Save();
                }
                store->Flush();
                Report(fd, i);
            }
        });
        ASSERT_GT(child.pid, 0);
        int opened = -1;
        ASSERT_TRUE(ReadReport(child.reports, &opened));
        usleep(static_cast<useconds_t>(delayUs(rng)));
        units += static_cast<int>(KillAndCollect(child).size());

        std::string error;
        auto store = SqliteSettingsStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        const int taken = store->GetInt("taken");
        EXPECT_EQ(store->GetInt("count"), taken);
        EXPECT_EQ(store->GetInt("progress"), taken);
    }
    RecordProperty("units", units);
    EXPECT_GT(units, 0);
}

}  // namespace
