// The store's log copied back into its database on the store's own thread.

#include "PrefsChild.h"
#include "PrefsTestUtil.h"
#include "engine/prefs/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using eng::SqliteSettingsStore;
using prefs_test::Child;
using prefs_test::KillAndCollect;
using prefs_test::OpenOrExit;
using prefs_test::Query;
using prefs_test::ReadReport;
using prefs_test::Report;
using prefs_test::Spawn;
using prefs_test::TempDir;

std::unique_ptr<SqliteSettingsStore> OpenStore(const std::string& path) {
    std::string error;
    auto store = SqliteSettingsStore::Open(path, &error);
    EXPECT_TRUE(store) << error;
    return store;
}

uintmax_t SizeOf(const std::string& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

std::string Text(int i) {
    return std::string(300, static_cast<char>('a' + i % 26));
}

// Saves paced like a player's finds: the log goes back into the database file while the store is
// open, by the store's thread alone, and starts afresh rather than growing.
TEST(PrefsCheckpointTest, TheLogIsCopiedBackInTheBackgroundWhileTheStoreIsOpen) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    auto store = OpenStore(path);
    ASSERT_TRUE(store);
    constexpr int kSaves = 60;
    uintmax_t largestLog = 0;
    for (int i = 1; i <= kSaves; ++i) {
        store->SetString("s" + std::to_string(i), Text(i) + std::string(2000, 'p'));
        store->SetInt("last", i);
        store->Save();
        largestLog = std::max(largestLog, SizeOf(path + "-wal"));
        // Far apart as saves go in a game, and the store's thread has twenty saves of slack.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // The database file alone, as a copy taken while the store is still open, holds what the log did.
    const std::string copy = dir.File("copy.db");
    std::vector<std::string> rows;
    for (int tries = 0; tries < 200; ++tries) {
        std::error_code ec;
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
        rows = Query(copy, "SELECT count(*) FROM prefs WHERE key LIKE 's%'");
        if (!rows.empty() && std::atoi(rows[0].c_str()) >= kSaves / 2) break;
        fs::remove(copy, ec);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(std::atoi(rows[0].c_str()), kSaves / 2) << "rows in the database file itself";

    const auto done = store->Checkpoints();
    EXPECT_GT(done.background, 0);
    EXPECT_GT(done.restarts, 0);
    EXPECT_EQ(done.onWriter, 0) << "the game's thread copied the log itself";
    EXPECT_LT(largestLog, 256u * 1024u);
}

// Writes as fast as the store takes them (faster than the log can be copied back), closed at once:
// close waits for the store's thread, so the log is gone after it, and nothing is lost.
TEST(PrefsCheckpointTest, CloseRightAfterAStormOfWritesLosesNothingAndRemovesTheLog) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    constexpr int kSaves = 1500;
    {
        auto store = OpenStore(path);
        ASSERT_TRUE(store);
        for (int i = 1; i <= kSaves; ++i) {
            store->SetString("s" + std::to_string(i % 97), Text(i));
            store->SetInt("n" + std::to_string(i), i);
            if (i % 3 == 0) store->DeleteKey("n" + std::to_string(i - 1));
            i % 2 ? store->Save() : store->Flush();
            ASSERT_LT(SizeOf(path + "-wal"), 256u * 1024u) << "after save " << i;
        }
        EXPECT_GT(store->Checkpoints().background, 0);
    }
    EXPECT_FALSE(fs::exists(path + "-wal"));

    auto store = OpenStore(path);
    ASSERT_TRUE(store);
    int wrong = 0;
    for (int i = 1; i <= kSaves; ++i) {
        const bool deleted = i % 3 == 2 && i + 1 <= kSaves;
        if (store->HasKey("n" + std::to_string(i)) == deleted) ++wrong;
        if (!deleted && store->GetInt("n" + std::to_string(i)) != i) ++wrong;
    }
    for (int k = 0; k < 97; ++k) {
        int last = kSaves;
        while (last % 97 != k) --last;
        if (store->GetString("s" + std::to_string(k)) != Text(last)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

// Every save rewrites many pages, so the store's thread is copying the log most of the time; a
// child killed at random moments keeps every save it reported, in a sound file.
TEST(PrefsCheckpointTest, AKillWhileTheLogIsCopiedBackLosesNoCompletedSave) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(1000, 20000);
    const std::string big(3000, 'x');

    int saves = 0;
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child child = Spawn([&](int fd) {
            auto store = OpenOrExit(path);
            Report(fd, 0);
            for (int i = store->GetInt("last") + 1;; ++i) {
                for (int k = 0; k < 12; ++k)
                    store->SetString("big" + std::to_string(k), big + std::to_string(i));
                store->SetInt("k" + std::to_string(i), i);
                store->SetInt("last", i);
                store->Save();
                Report(fd, i);
            }
        });
        ASSERT_GT(child.pid, 0);
        int opened = -1;
        ASSERT_TRUE(ReadReport(child.reports, &opened));
        usleep(static_cast<useconds_t>(delayUs(rng)));
        const std::vector<int> reports = KillAndCollect(child);
        const int confirmed = reports.empty() ? 0 : reports.back();
        saves += static_cast<int>(reports.size());

        ASSERT_EQ(Query(path, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
        auto store = OpenStore(path);
        ASSERT_TRUE(store);
        const int now = store->GetInt("last");
        ASSERT_GE(now, confirmed);
        int missing = 0;
        for (int i = 1; i <= now; ++i) missing += store->GetInt("k" + std::to_string(i), -1) != i;
        // The rows every save rewrites hold the last one's mark (none before the first save).
        for (int k = 0; k < 12 && now > 0; ++k)
            missing += store->GetString("big" + std::to_string(k)) != big + std::to_string(now);
        EXPECT_EQ(missing, 0) << "of " << now << " saves";
    }
    RecordProperty("saves", saves);
    EXPECT_GT(saves, 0);
}

}  // namespace
