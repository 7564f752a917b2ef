#include "engine/prefs/SqliteSettingsStore.h"

#include "engine/Log.h"
#include "engine/prefs/PrefRow.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {

static_assert(static_cast<int>(CellStorage::Integer) == SQLITE_INTEGER &&
              static_cast<int>(CellStorage::Float) == SQLITE_FLOAT &&
              static_cast<int>(CellStorage::Text) == SQLITE_TEXT &&
              static_cast<int>(CellStorage::Blob) == SQLITE_BLOB &&
              static_cast<int>(CellStorage::Null) == SQLITE_NULL);

namespace {

// `type` is a PrefType; `value` has no declared type, so SQLite keeps each value as it was bound.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
// The table as SQLite keeps it once made by kSchema.
constexpr const char* kLayout =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// Durability: the journal is a write-ahead log with synchronous=NORMAL. A commit appends its pages
// to the log with write() and returns; from then on they sit in the OS page cache, which outlives
// the process, so a completed Save() or Flush() survives kill -9, a crash or the OOM killer. The log
// is checksummed, so a process killed mid-commit leaves the previous state. Only a power cut or an
// OS crash can lose the last commits (never the file); guarding against that too (synchronous=FULL)
// would put an fsync into every frame that wrote anything.
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";

// The log is copied back into the database every few pages and cut back to a small size then, so
// it never needs much more room on the disk than the database itself (SQLite's default lets it
// grow to megabytes, and a nearly full disk then refuses every write). The copying is the
// checkpointer's (WalCheckpointer); SQLite's own, on the committing thread, is what is left when it
// cannot run.
constexpr const char* kWalLimits[] = {"PRAGMA wal_autocheckpoint=32", "PRAGMA journal_size_limit=131072"};

// Long enough to ride out another connection's checkpoint, short enough not to freeze a frame.
constexpr int kBusyTimeoutMs = 200;

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Message(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;

    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }

    int Prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }

    // Runs the statement to its end and makes it ready for the next use.
    int Run() {
        int rc = sqlite3_step(stmt);
        while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int BindText(int index, std::string_view text) {
        return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
};

// Runs a fixed statement, keeping the first column of its first row in `first` when given.
int Exec(sqlite3* db, const char* sql, std::string* first = nullptr) {
    Statement s;
    int rc = s.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW && first) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        *first = text ? text : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(s.stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

StoredCell Cell(sqlite3_stmt* row, int column) {
    StoredCell cell;
    // The storage class first: reading the value as another kind may convert it.
    cell.storage = static_cast<CellStorage>(sqlite3_column_type(row, column));
    cell.integer = sqlite3_column_int64(row, column);
    cell.real = sqlite3_column_double(row, column);
    if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column)))
        cell.text = {text, static_cast<size_t>(sqlite3_column_bytes(row, column))};
    return cell;
}

// One row of the file as the cache holds it; an error when the row cannot be one of ours.
bool ReadRow(sqlite3_stmt* row, std::string* key, PrefValue* value, std::string* why) {
    return DecodePrefRow(Cell(row, 0), Cell(row, 1), Cell(row, 2), key, value, why);
}

enum class OpenStatus { Ok, Corrupt, Failed };

}  // namespace

struct SqliteSettingsStore::Db {
    // Declared first so that it closes last, after every statement is finalized.
    struct Connection {
        sqlite3* handle = nullptr;
        ~Connection() { sqlite3_close_v2(handle); }
    } connection;
    Statement begin, commit, rollback, upsert, erase, clear;

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    int PrepareAll() {
        const std::pair<Statement*, const char*> statements[] = {
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
            {&upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
            {&erase, "DELETE FROM prefs WHERE key = ?1"},
            {&clear, "DELETE FROM prefs"},
        };
        for (auto [statement, sql] : statements) {
            if (int rc = statement->Prepare(connection.handle, sql); rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }
};

namespace {

struct Attempt {
    OpenStatus status = OpenStatus::Failed;
    std::string reason;
};

// Opens, checks and loads the file at `path` into `db` and `table`.
Attempt TryOpen(const std::string& path, SqliteSettingsStore::Db& db, PrefTable& table) {
    const auto fail = [&](int rc, const std::string& what) {
        const std::string message = what + ": " + Message(db.connection.handle, rc);
        return Attempt{IsCorruption(rc) ? OpenStatus::Corrupt : OpenStatus::Failed, message};
    };
    int rc = sqlite3_open_v2(path.c_str(), &db.connection.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot open the file");
    sqlite3_extended_result_codes(db.connection.handle, 1);
    sqlite3_busy_timeout(db.connection.handle, kBusyTimeoutMs);

    std::string mode;
    if (rc = Exec(db.connection.handle, "PRAGMA journal_mode=WAL", &mode); rc != SQLITE_OK) {
        return fail(rc, "cannot set the journal mode");
    }
    if (mode != "wal") LogWarn("Prefs: {} runs in journal mode {}, not wal", path, mode);
    if (rc = Exec(db.connection.handle, kSynchronous); rc != SQLITE_OK) return fail(rc, "cannot set syncing");
    for (const char* pragma : kWalLimits) {
        if (rc = Exec(db.connection.handle, pragma); rc != SQLITE_OK) return fail(rc, "cannot limit the log");
    }

    std::string check;
    if (rc = Exec(db.connection.handle, "PRAGMA quick_check", &check); rc != SQLITE_OK)
        return fail(rc, "integrity check");
    if (check != "ok") return {OpenStatus::Corrupt, "integrity check: " + check};

    if (rc = Exec(db.connection.handle, kSchema); rc != SQLITE_OK) return fail(rc, "cannot create the table");
    // A table of our name but not of our making (other columns, constraints, triggers, indexes) could
    // refuse or drop every write; it is treated like a damaged file.
    std::string layout, extras;
    rc = Exec(db.connection.handle, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
              &layout);
    if (rc == SQLITE_OK)
        rc = Exec(db.connection.handle,
                  "SELECT count(*) FROM sqlite_master WHERE tbl_name = 'prefs' AND type <> 'table'", &extras);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the table's layout");
    if (layout != kLayout || extras != "0")
        return {OpenStatus::Corrupt,
                "unexpected table: " + layout +
                    (extras != "0" ? " with " + extras + " index(es) or trigger(s)" : "")};
    // A database of the right name whose table is not ours cannot be written either.
    if (rc = db.PrepareAll(); rc != SQLITE_OK) {
        return {IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenStatus::Corrupt : OpenStatus::Failed,
                "unexpected table: " + Message(db.connection.handle, rc)};
    }

    Statement select;
    if (rc = select.Prepare(db.connection.handle, "SELECT key, type, value FROM prefs"); rc != SQLITE_OK) {
        return {OpenStatus::Corrupt, "unexpected table: " + Message(db.connection.handle, rc)};
    }
    std::string key, why;
    PrefValue value;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        // A row we cannot read stays in the file untouched; the key reads as missing.
        if (ReadRow(select.stmt, &key, &value, &why)) {
            table.Set(key, std::move(value));
        } else {
            LogWarn("Prefs: ignoring the saved key \"{}\" in {}: {}", key, path, why);
        }
    }
    if (rc != SQLITE_DONE) return fail(rc, "cannot read the table");
    sqlite3_reset(select.stmt);
    // A log left large by an earlier run is cut down now (a busy one stays as it is).
    Exec(db.connection.handle, "PRAGMA wal_checkpoint(TRUNCATE)");
    return {OpenStatus::Ok, {}};
}

// The rows that still read from a damaged file.
struct Salvage {
    std::map<std::string, PrefValue, std::less<>> rows;
    // Every row read: the damage lay outside the table (a free page, say).
    bool complete = false;
};

// Reads rows with `sql` into `rows`, keeping the first read of a key; true when it ran to the end.
bool ScanRows(sqlite3* db, const char* sql, Salvage& salvage) {
    Statement select;
    if (!db || select.Prepare(db, sql) != SQLITE_OK) return false;
    std::string key, why;
    PrefValue value;
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        if (ReadRow(select.stmt, &key, &value, &why)) salvage.rows.emplace(key, std::move(value));
    }
    return rc == SQLITE_DONE;
}

// A scan stops at the first broken page; one from the other end reads what lies beyond it.
Salvage SalvageRows(sqlite3* db) {
    Salvage salvage;
    // Lets a file cut short be read up to its end rather than refused whole; nothing is written.
    if (db) Exec(db, "PRAGMA writable_schema=ON");
    salvage.complete = ScanRows(db, "SELECT key, type, value FROM prefs ORDER BY key", salvage);
    if (!salvage.complete) ScanRows(db, "SELECT key, type, value FROM prefs ORDER BY key DESC", salvage);
    return salvage;
}

// Renames the file (and its journal) aside so its contents can still be looked at; returns the new
// name, or an empty string with `error` set when it cannot be moved.
std::string MoveAside(const std::string& path, std::string* error) {
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    std::string aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }

    fs::rename(path, aside, ec);
    if (ec) {
        *error = "cannot move the unreadable settings store " + path + " aside: " + ec.message();
        return {};
    }
    // The log beside the fresh file would be replayed into it, so it goes along with its database
    // (under the name SQLite looks for) or, failing that, away.
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string side = path + suffix;
        if (!fs::exists(side, ec)) continue;
        // An empty one (opening the file may have made it) holds nothing worth keeping.
        if (fs::file_size(side, ec) == 0 && !ec && fs::remove(side, ec)) continue;
        fs::rename(side, aside + suffix, ec);
        if (ec && !fs::remove(side, ec)) {
            *error = "cannot remove " + side + " beside the unreadable settings store: " + ec.message();
            return {};
        }
    }
    fs::remove(path + "-shm", ec);
    return aside;
}

// The folder must be there and writable; SQLite's own message ("unable to open database file")
// would not say which.
bool CheckFolder(const std::string& path, std::string* error) {
    if (path.empty()) {
        *error = "no path given for the settings store";
        return false;
    }
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        *error =
            "the data folder " + folder.string() + " does not exist (for the settings store " + path + ")";
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        *error = folder.string() + " is not a folder (for the settings store " + path + ")";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        *error = "the data folder " + folder.string() + " cannot be written: " + std::strerror(errno);
        return false;
    }
    if (fs::is_directory(path, ec)) {
        *error = "the settings store " + path + " is a folder, not a file";
        return false;
    }
    if (fs::exists(path, ec) && ::access(path.c_str(), R_OK | W_OK) != 0) {
        *error = "the settings store " + path + " cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (!CheckFolder(path, error)) return nullptr;

    auto db = std::make_unique<Db>();
    PrefTable table;
    // The store writes its table the moment it first opens a file, so an empty one with no log to
    // replay once held a store that is gone.
    std::error_code ec;
    const bool empty = fs::exists(path, ec) && fs::file_size(path, ec) == 0 && !ec &&
                       !(fs::exists(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0);
    Attempt attempt = empty ? Attempt{OpenStatus::Corrupt, "the file is empty"} : TryOpen(path, *db, table);
    Salvage salvage;
    const bool damaged = attempt.status == OpenStatus::Corrupt;
    if (damaged) {
        if (!empty) salvage = SalvageRows(db->connection.handle);
        // No checkpoint on close: the file and its log go aside exactly as they were found.
        if (db->connection.handle)
            sqlite3_db_config(db->connection.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.reset();
        const std::string aside = MoveAside(path, error);
        if (aside.empty()) return nullptr;
        LogError(
            "Prefs: the settings store {} was damaged ({}); moved it to {} and started a new one with the {} "
            "saved keys that still read{}",
            path, attempt.reason, aside, salvage.rows.size(),
            salvage.complete ? ", which is all of them" : "; the others are lost");
        db = std::make_unique<Db>();
        table.Clear();
        attempt = TryOpen(path, *db, table);
    }
    if (attempt.status != OpenStatus::Ok) {
        *error = "cannot open the settings store " + path + ": " + attempt.reason;
        return nullptr;
    }
    std::unique_ptr<SqliteSettingsStore> store(
        new SqliteSettingsStore(path, std::move(db), std::move(table)));
    store->StartCheckpointer();
    if (damaged) {
        store->lostSavedData_ = !salvage.complete;
        for (auto& [key, value] : salvage.rows) store->Write(key, std::move(value));
        store->WritePending();
    }
    return store;
}

SqliteSettingsStore::SqliteSettingsStore(std::string path, std::unique_ptr<Db> db, PrefTable table)
    : path_(std::move(path)), db_(std::move(db)), table_(std::move(table)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    // Half a unit is never written, not even at the end.
    if (InUnit()) {
        LogError("Prefs: the settings store {} closes inside a unit of commit; its changes are dropped",
                 path_);
    } else {
        WritePending();
    }
    StopCheckpointer();
}

namespace {

int OnCommit(void* checkpointer, sqlite3* /*db*/, const char* /*schema*/, int frames) {
    static_cast<WalCheckpointer*>(checkpointer)->Committed(frames);
    return SQLITE_OK;
}

}  // namespace

void SqliteSettingsStore::StartCheckpointer() {
    std::string why;
    checkpointer_ = WalCheckpointer::Start(path_, &why);
    if (!checkpointer_) {
        LogWarn("Prefs: the log of {} is copied back on the game's thread: {}", path_, why);
        return;
    }
    // Takes the place of SQLite's own checkpoints after a commit.
    sqlite3_wal_hook(db_->connection.handle, &OnCommit, checkpointer_.get());
}

void SqliteSettingsStore::StopCheckpointer() {
    if (!checkpointer_) return;
    sqlite3_wal_hook(db_->connection.handle, nullptr, nullptr);
    checkpointer_.reset();
}

void SqliteSettingsStore::Write(std::string_view key, PrefValue value) {
    if (!table_.Set(key, std::move(value))) return;
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
    Write(key, value);
}
void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}
void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
    if (!table_.Erase(key)) return;
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqliteSettingsStore::DeleteAll() {
    table_.Clear();
    dirty_.clear();
    clearAll_ = true;
}

void SqliteSettingsStore::Save() {
    if (InUnit()) {
        saveAtUnitEnd_ = true;
        return;
    }
    WritePending();
}

void SqliteSettingsStore::Flush() {
    if (InUnit()) {
        if (!heldFlushLogged_)
            LogError("Prefs: a unit of commit is still open at the end of a frame; {} waits for it", path_);
        heldFlushLogged_ = true;
        return;
    }
    // A full disk is asked again a few times a second, not at every frame.
    if (failing_ && ++flushesSinceFailure_ < kFlushesBetweenRetries) return;
    WritePending();
}

void SqliteSettingsStore::BeginUnit() {
    table_.BeginUnit();
}

void SqliteSettingsStore::EndUnit(UnitEnd end) {
    std::vector<std::string> undone;
    table_.EndUnit(end, &undone);
    // An undone key is written again as it is now, which is what the file held or was to hold.
    for (std::string& key : undone) dirty_.insert(std::move(key));
    if (InUnit() || !saveAtUnitEnd_) return;
    saveAtUnitEnd_ = false;
    WritePending();
}

bool SqliteSettingsStore::WritePending() {
    if (!HasPendingWrites()) return true;
    std::unique_lock<std::mutex> writing;
    if (checkpointer_) writing = std::unique_lock(checkpointer_->WriteLock());
    const auto write = [&]() -> int {
        if (int rc = db_->begin.Run(); rc != SQLITE_OK) return rc;
        if (clearAll_) {
            if (int rc = db_->clear.Run(); rc != SQLITE_OK) return rc;
        }
        for (const std::string& key : dirty_) {
            const PrefValue* value = table_.Find(key);
            Statement& s = value ? db_->upsert : db_->erase;
            int rc = s.BindText(1, key);
            if (value && rc == SQLITE_OK) rc = sqlite3_bind_int(s.stmt, 2, static_cast<int>(value->index()));
            if (value && rc == SQLITE_OK) {
                if (const int* i = std::get_if<int>(value)) rc = sqlite3_bind_int(s.stmt, 3, *i);
                if (const float* f = std::get_if<float>(value)) rc = sqlite3_bind_double(s.stmt, 3, *f);
                if (const auto* text = std::get_if<std::string>(value)) rc = s.BindText(3, *text);
            }
            if (rc != SQLITE_OK) {
                sqlite3_clear_bindings(s.stmt);
                return rc;
            }
            if (rc = s.Run(); rc != SQLITE_OK) return rc;
        }
        return db_->commit.Run();
    };
    flushesSinceFailure_ = 0;
    if (int rc = write(); rc != SQLITE_OK) {
        const std::string message = Message(db_->connection.handle, rc);
        if (!sqlite3_get_autocommit(db_->connection.handle)) db_->rollback.Run();
        // What the log holds is in the database already or lost with the rollback: giving its room
        // back may be what the next try needs.
        if (checkpointer_) {
            checkpointer_->CheckpointOnWriter(db_->connection.handle, SQLITE_CHECKPOINT_TRUNCATE);
        } else {
            Exec(db_->connection.handle, "PRAGMA wal_checkpoint(TRUNCATE)");
        }
        if (!failing_) LogError("Prefs: cannot write the settings store {}: {}; will retry", path_, message);
        failing_ = true;
        return false;
    }
    if (checkpointer_) checkpointer_->AfterCommit(db_->connection.handle);
    if (failing_) LogInfo("Prefs: the settings store {} is written again", path_);
    failing_ = false;
    dirty_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace eng
