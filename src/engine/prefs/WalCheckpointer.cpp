#include "engine/prefs/WalCheckpointer.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace eng {

namespace {

// Runs a fixed statement to its end, keeping the first column of its first row in `first` when given.
int Exec(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && first) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        *first = text ? text : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Long enough to ride out another process's transaction; the writer of this one is locked out.
constexpr int kBusyTimeoutMs = 200;

}  // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::string& path, std::string* error) {
    // Without SQLite's own mutexes two connections may not run at once.
    if (!sqlite3_threadsafe()) {
        *error = "this SQLite is built without thread support";
        return nullptr;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto fail = [&](const char* what) {
        *error = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail("cannot open a second connection");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::string mode;
    // The checkpoint's syncs follow the checkpointing connection's setting, so it is the writer's.
    if ((rc = Exec(db, "PRAGMA journal_mode", &mode)) != SQLITE_OK)
        return fail("cannot read the journal mode");
    if (mode != "wal") {
        *error = "the file runs in journal mode " + mode;
        sqlite3_close_v2(db);
        return nullptr;
    }
    if ((rc = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail("cannot set syncing");
    if ((rc = Exec(db, "PRAGMA wal_autocheckpoint=0")) != SQLITE_OK) return fail("cannot set checkpoints");

    std::unique_ptr<WalCheckpointer> worker(new WalCheckpointer(path, db));
    try {
        worker->thread_ = std::thread([w = worker.get()] { w->Run(); });
    } catch (const std::system_error& e) {
        *error = std::string("cannot start a thread: ") + e.what();
        return nullptr;  // the destructor closes the connection; no thread to join
    }
    return worker;
}

WalCheckpointer::WalCheckpointer(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

WalCheckpointer::~WalCheckpointer() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    // Not the last connection (the writer's closes after it), so this copies nothing back.
    sqlite3_close_v2(db_);
}

void WalCheckpointer::Committed(int frames) {
    commits_.fetch_add(1);
    if (frames >= kWriterFrames) {
        // Not from here: this runs inside SQLite's commit, holding the connection's own mutex.
        writerDue_ = true;
        return;
    }
    if (frames < kWorkerFrames) return;
    {
        const std::lock_guard lock(mutex_);
        wanted_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::AfterCommit(sqlite3* writer) {
    if (!writerDue_) return;
    writerDue_ = false;
    CheckpointOnWriter(writer, SQLITE_CHECKPOINT_PASSIVE);
    onWriter_.fetch_add(1);
}

int WalCheckpointer::CheckpointOnWriter(sqlite3* writer, int mode) {
    // A second checkpoint at once would only be refused as busy.
    const std::lock_guard checkpointing(checkpointLock_);
    return sqlite3_wal_checkpoint_v2(writer, nullptr, mode, nullptr, nullptr);
}

void WalCheckpointer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stop_; });
        if (stop_) return;
        wanted_ = false;
        lock.unlock();
        const unsigned before = commits_.load();
        int frames = 0;
        // A commit since the copy began added frames it did not copy, and asked for another round.
        // Only a log grown long that way is copied with the writer held off (its syncs the writer
        // may wait for), or it would never be all copied back while the writer commits often.
        if (Checkpoint(&frames) && (commits_.load() == before || frames >= kCatchUpFrames)) {
            const std::lock_guard writing(writeLock_);
            if (commits_.load() == before || Checkpoint(&frames)) Restart();
        }
        lock.lock();
    }
}

bool WalCheckpointer::Checkpoint(int* frames) {
    int log = 0, copied = 0;
    int rc;
    {
        const std::lock_guard checkpointing(checkpointLock_);
        rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    }
    background_.fetch_add(1);
    // Busy: another process checkpoints; its copy serves as well.
    if ((rc & 0xff) == SQLITE_BUSY) return false;
    if (rc != SQLITE_OK) {
        if (!failing_)
            LogError("Prefs: cannot copy the log of {} back into it: {}; will retry", path_,
                     sqlite3_errmsg(db_));
        failing_ = true;
        return false;
    }
    if (failing_) LogInfo("Prefs: the log of {} is copied back again", path_);
    failing_ = false;
    *frames = log;
    return log > 0 && log == copied;
}

void WalCheckpointer::Restart() {
    // Writing the header's user version back as it is changes nothing but makes this a write
    // transaction, which is where SQLite starts a log that is all copied back over again.
    std::string version;
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK) {
        const std::string set =
            "PRAGMA user_version=" + std::to_string(std::strtoll(version.c_str(), nullptr, 10));
        rc = Exec(db_, set.c_str());
    }
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        // The writer's next commit starts the log afresh instead.
        return;
    }
    restarts_.fetch_add(1);
}

}  // namespace eng
