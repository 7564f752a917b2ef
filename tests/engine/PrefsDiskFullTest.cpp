// The store on a disk that fills up: a forked child writes under a file-size limit (the same
// "no space" failure a full disk gives, without root), the parent checks what reached the file.

#include "PrefsChild.h"
#include "PrefsTestUtil.h"
#include "engine/prefs/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

namespace {

using prefs_test::Child;
using prefs_test::OpenOrExit;
using prefs_test::Report;
using prefs_test::Spawn;
using prefs_test::TempDir;
using prefs_test::WaitAndCollect;

// From now on no file of this process may grow past `bytes`; a write past it fails with EFBIG
// rather than killing the process. The hard limit stays, so the limit can be lifted again.
void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(5);
}

void LiftFileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(5);
}

constexpr rlim_t kRoom = 256 * 1024;

// A long session with little room: every frame earns a coin and rewrites a few keys. The log beside
// the database must not need more room than the database does, so every coin is saved.
TEST(PrefsDiskFullTest, ALongSessionFitsInLittleRoom) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    constexpr int kFrames = 1500;
    Child child = Spawn([&](int fd) {
        auto store = OpenOrExit(path);
        LimitFileSize(kRoom);
        for (int frame = 1; frame <= kFrames; ++frame) {
            store->SetInt("Coins", frame);
            store->SetString("Day" + std::to_string(frame % 8), std::string(200, 'd'));
            store->Flush();
            if (store->SavesFailing()) Report(fd, frame);
        }
        store.reset();
        _exit(0);
    });
    ASSERT_GT(child.pid, 0);
    int status = 0;
    const std::vector<int> failed = WaitAndCollect(child, &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(failed.empty()) << failed.size() << " frames could not be saved, the first " << failed[0];

    std::string error;
    auto store = eng::SqliteSettingsStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetInt("Coins"), kFrames);
    std::error_code ec;
    EXPECT_LT(std::filesystem::file_size(path + "-wal", ec), kRoom);
}

// When even the database cannot grow, what could not be written stays in memory, the store says
// so, and the first flush after room came back writes all of it.
TEST(PrefsDiskFullTest, WhatCouldNotBeWrittenIsWrittenOnceThereIsRoom) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    enum Step { Failing = 1, StillFailing, Recovered };
    Child child = Spawn([&](int fd) {
        auto store = OpenOrExit(path);
        store->SetInt("Coins", 1);
        store->Save();
        LimitFileSize(kRoom);
        // Larger than the room left: this cannot be written until the limit goes.
        store->SetString("LevelOrderPrefs", std::string(2 * kRoom, 'o'));
        store->SetInt("Coins", 2);
        store->Flush();
        if (store->SavesFailing()) Report(fd, Failing);
        store->SetInt("Coins", 3);
        store->Save();
        if (store->SavesFailing()) Report(fd, StillFailing);
        LiftFileSizeLimit();
        store->SetInt("Coins", 4);
        // The frames that follow: a failing store tries again a few times a second.
        for (int frame = 0; frame < 60 && store->SavesFailing(); ++frame) store->Flush();
        if (!store->SavesFailing()) Report(fd, Recovered);
        // Killed rather than closed: what is in the file is only what the flushes wrote.
        kill(getpid(), SIGKILL);
    });
    ASSERT_GT(child.pid, 0);
    int status = 0;
    EXPECT_EQ(WaitAndCollect(child, &status), (std::vector<int>{Failing, StillFailing, Recovered}));

    std::string error;
    auto store = eng::SqliteSettingsStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetInt("Coins"), 4);
    EXPECT_EQ(store->GetString("LevelOrderPrefs").size(), 2 * kRoom);
}

}  // namespace
