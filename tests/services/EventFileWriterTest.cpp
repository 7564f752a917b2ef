/*
 * Runs the analytics event writer against real files and reads them back with ReadEventFile. The
 * fixture gives a test its own temporary folder and notes how long the captured log already is, so
 * a test can count just the lines it caused. Events go in through Push, are written by the
 * writer's own thread, and are settled by Flush or by the writer's destructor, so files and
 * counters are checked after one of these. The last tests use places where no write can succeed
 * and compare Dropped with what was pushed.
 */
#include "engine/Log.h"
#include "services/AnalyticsRecord.h"
#include "services/EventFileWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class EventFileWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::logging::Setup("", false);
        // The process id keeps parallel runs apart. A parameterised test's name contains a slash,
        // so the folder can be two levels deep and needs create_directories.
        dir_ = fs::temp_directory_path() / ("trove-eventfile-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logMark_ = eng::logging::Capture().Count();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The same i gives an equal event, so a test can rebuild the expected record instead of
    // keeping the pushed one.
    static svc::AnalyticsRecord Event(int i) {
        return {1767225600.0 + i, "firebase", "E" + std::to_string(i), {{"n", int64_t{i}}, {"s", "x"}}};
    }
    [[nodiscard]] std::string Path() const { return (dir_ / "analytics" / "firebase.jsonl").string(); }
    [[nodiscard]] int LogLinesWith(const std::string& needle) const {
        int n = 0;
        for (const auto& l : eng::logging::Capture().LinesSince(logMark_))
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }

    fs::path dir_;
    size_t logMark_ = 0;
};

TEST_F(EventFileWriterTest, EventsReachTheFileInTheOrderTheyCame) {
    {
        svc::EventFileWriter writer(Path());
        for (int i = 0; i < 2000; ++i) ASSERT_TRUE(writer.Push(Event(i)));
        // Written() is compared right after this, so Flush must not return before the queued
        // events are written and counted.
        writer.Flush();
        EXPECT_EQ(writer.Written(), 2000u);
    }
    const auto read = svc::ReadEventFile(Path());
    // ASSERT, not EXPECT: the loop below indexes up to 1999 and would run past the end of a
    // shorter list.
    ASSERT_EQ(read.events.size(), 2000u);
    EXPECT_EQ(read.skipped, 0u);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(read.events[static_cast<size_t>(i)], Event(i)) << i;
}

TEST_F(EventFileWriterTest, WhatIsQueuedAtExitIsWrittenBeforeTheWriterGoes) {
    {
        svc::EventFileWriter writer(Path());
        for (int i = 0; i < 500; ++i) writer.Push(Event(i));
        // No flush: the app ends here.
    }
    // Read after the inner block has closed, because here the destructor is what empties the
    // queue.
    EXPECT_EQ(svc::ReadEventFile(Path()).events.size(), 500u);
}

TEST_F(EventFileWriterTest, ATornLastLineIsSkippedByTheReaderAndCutOffBeforeTheNextLine) {
    fs::create_directories(dir_ / "analytics");
    const std::string whole = svc::ToJsonLine(Event(0)) + "\n" + svc::ToJsonLine(Event(1)) + "\n";
    const std::string torn = svc::ToJsonLine(Event(2)).substr(0, 30);
    std::ofstream(Path(), std::ios::binary) << whole << torn;

    const auto before = svc::ReadEventFile(Path());
    EXPECT_EQ(before.events.size(), 2u);
    EXPECT_EQ(before.skipped, 1u) << "the torn line is never passed on";

    {
        svc::EventFileWriter writer(Path());
        writer.Push(Event(3));
    }
    const auto after = svc::ReadEventFile(Path());
    ASSERT_EQ(after.events.size(), 3u);
    // Nothing is skipped now because the writer cut the file back to the end of Event(1)'s line.
    // Had it simply appended, Event(3) would have been glued to the fragment and lost with it.
    EXPECT_EQ(after.skipped, 0u);
    EXPECT_EQ(after.events[2], Event(3));
    EXPECT_EQ(LogLinesWith("ended in a torn line"), 1);
}

// A place that cannot take the file and a disk with no room: events are dropped, one log line
// says so, and the caller never waits.
struct Unwritable {
    const char* what;
    // A function and not a ready string, since the folder is known only once SetUp has run.
    std::string (*path)(const fs::path& dir);
};

class EventFileWriterTrouble : public EventFileWriterTest,
                               public ::testing::WithParamInterface<Unwritable> {};

TEST_P(EventFileWriterTrouble, DropsWithOneLogLineAndNeverBlocks) {
    const std::string path = GetParam().path(dir_);
    svc::EventFileWriter writer(path);
    for (int round = 0; round < 3; ++round) {
        // Push answers true although nothing can be written: it reports room in the queue, and the
        // loss shows later in Dropped().
        for (int i = 0; i < 100; ++i) EXPECT_TRUE(writer.Push(Event(i)));
        writer.Flush();
    }
    EXPECT_EQ(writer.Written(), 0u);
    EXPECT_EQ(writer.Dropped(), 300u);
    EXPECT_EQ(LogLinesWith("Analytics: cannot write " + path), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Places, EventFileWriterTrouble,
    ::testing::Values(Unwritable{"FolderIsAFile",
                                 [](const fs::path& dir) {
                                     // The data folder's "analytics" is a plain file: no folder can be made.
                                     std::ofstream(dir / "analytics") << "not a folder";
                                     return (dir / "analytics" / "firebase.jsonl").string();
                                 }},
                      Unwritable{"DiskFull", [](const fs::path&) { return std::string("/dev/full"); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(EventFileWriterTest, AFullQueueDropsInsteadOfWaiting) {
    svc::EventFileWriter writer("/dev/full", 1);
    int taken = 0;
    for (int i = 0; i < 10000; ++i) taken += writer.Push(Event(i)) ? 1 : 0;
    writer.Flush();
    EXPECT_LT(taken, 10000) << "a queue of one cannot have taken them all while the thread writes";
    // Refused pushes and accepted events whose write fails both count as dropped. If 40 were
    // taken, 9960 were refused and the 40 failed on the full device, which makes 10000 again.
    EXPECT_EQ(writer.Dropped(), 10000u);
    EXPECT_EQ(LogLinesWith("is full"), 1) << "one line, not one per event";
}

}  // namespace
