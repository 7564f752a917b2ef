#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace eng {

// Copies the settings store's write-ahead log back into its database on a thread of its own, with
// a connection of its own, so that the frame that commits never waits for the disk: the copy, both
// of its syncs, the synced log header and the trim of a log that starts afresh all happen here.
//
// The writer (the store, on the game's thread) commits on its own connection with SQLite's
// automatic checkpoints off and tells Committed() how long the log is. The worker then runs a
// PASSIVE checkpoint, which never blocks the writer. Once the whole log is in the database, the log
// can start again from its beginning; SQLite does that in the next write transaction, and syncs the
// new log header there, so the worker writes one of its own (the database header's user version,
// unchanged) under the writer's lock once a copy found no commit come meanwhile (from kCatchUpFrames
// on, it copies what came with the writer held off). At sixty frames a second its work is done long
// before the next commit; only a writer that commits again within those few milliseconds waits for
// it. A log that outgrows the worker (commits faster than it copies them back) is checkpointed on
// the writer's thread, as SQLite itself would, so it never needs much more room on the disk than
// before.
//
// Each connection is used by one thread only; the two meet in SQLite's own file locks and in two
// mutexes, always taken in this order: WriteLock() around every write transaction, then one around
// every checkpoint. Neither is taken inside a call into SQLite (whose connections have mutexes of
// their own); the only lock taken there is the worker's wake-up flag's, which holds nothing else.
class WalCheckpointer {
  public:
    // Opens the second connection to `path` (a database already in WAL mode) and starts the worker;
    // null, with `error` set, when either cannot be had.
    [[nodiscard]] static std::unique_ptr<WalCheckpointer> Start(const std::string& path, std::string* error);
    // Lets a checkpoint under way finish, then ends the worker and closes its connection.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Held by the writer around each of its write transactions (and so across Committed()).
    [[nodiscard]] std::mutex& WriteLock() { return writeLock_; }
    // From SQLite's commit hook on the writer's connection: the commit left `frames` frames in the log.
    void Committed(int frames);
    // After the writer's commit has returned, still under WriteLock(): the writer's own checkpoint
    // when the log has outgrown the worker.
    void AfterCommit(sqlite3* writer);
    // Runs `mode` (SQLITE_CHECKPOINT_*) on `writer`'s connection once no checkpoint of the worker
    // runs; returns SQLite's result.
    int CheckpointOnWriter(sqlite3* writer, int mode);

    struct Counts {
        int background = 0;  // checkpoints the worker ran
        int restarts = 0;    // times the worker started the log afresh
        int onWriter = 0;    // checkpoints the writer's thread ran itself
    };
    [[nodiscard]] Counts Done() const { return {background_.load(), restarts_.load(), onWriter_.load()}; }

    // The log's length (in frames of a page) at which the worker is asked to copy it back, and at
    // which the writer does it itself because the worker has not kept up (under 256 KB of log).
    static constexpr int kWorkerFrames = 16;
    static constexpr int kWriterFrames = 56;
    // The length from which the worker copies what came meanwhile with the writer held off.
    static constexpr int kCatchUpFrames = 40;

  private:
    WalCheckpointer(std::string path, sqlite3* db);
    void Run();
    // True when the whole log (`frames` long) was in the database after the worker's checkpoint.
    bool Checkpoint(int* frames);
    void Restart();

    std::string path_;
    sqlite3* db_;
    std::mutex writeLock_;
    std::mutex checkpointLock_;
    std::mutex mutex_;  // guards the fields below
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stop_ = false;
    // Commits on the writer, counted under writeLock_.
    std::atomic<unsigned> commits_{0};
    bool failing_ = false;    // worker thread only: a failing checkpoint logs once
    bool writerDue_ = false;  // writer thread only
    std::atomic<int> background_{0}, restarts_{0}, onWriter_{0};
    std::thread thread_;
};

}  // namespace eng
