#pragma once

#include "engine/prefs/PrefTable.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/prefs/WalCheckpointer.h"

#include <memory>
#include <set>
#include <string>

namespace eng {

// The saved-settings store on disk: one SQLite database file in WAL mode with the whole table cached
// in memory. Reads never touch the file. Writes stay pending in the cache until Flush() (once per
// frame) or Save() writes them in one transaction; once either returns, the writes survive the
// death of the process, and a process killed at any moment leaves a sound file behind. The log is
// copied back into the database on a thread of the store's own (WalCheckpointer), not in the frame.
class SqliteSettingsStore final : public SettingsStore {
  public:
    // Opens the store at `path`, creating it when missing; its folder must exist and be writable.
    // A file that is not a database or fails its integrity check is moved aside to
    // "<path>.corrupt-<unix time>" (logged, and kept as it was found) and a new store takes its
    // place with every row that still reads from it, so opening only fails when the folder or file
    // cannot be used at all. Then it returns null and, when `error` is given, a message naming the
    // path that the caller can show as it is.
    [[nodiscard]] static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path,
                                                                   std::string* error);

    // Writes what is still pending, waits for the log's copy under way and closes the file, which
    // copies the rest of the log back and removes it.
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    [[nodiscard]] int GetInt(std::string_view key, int def = 0) const override {
        return table_.GetInt(key, def);
    }
    void SetInt(std::string_view key, int value) override;
    [[nodiscard]] float GetFloat(std::string_view key, float def = 0.f) const override {
        return table_.GetFloat(key, def);
    }
    void SetFloat(std::string_view key, float value) override;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view def = "") const override {
        return table_.GetString(key, def);
    }
    void SetString(std::string_view key, std::string_view value) override;

    [[nodiscard]] bool HasKey(std::string_view key) const override { return table_.Has(key); }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Both write the pending changes in one transaction. A failed write is logged and kept pending,
    // so the next call tries again; the cache stays the truth meanwhile. Inside a unit of commit
    // both wait for the unit's end.
    void Save() override;
    void Flush() override;

    [[nodiscard]] std::vector<Entry> All() const override { return table_.All(); }

    [[nodiscard]] bool SavesFailing() const override { return failing_; }
    [[nodiscard]] bool LostSavedData() const override { return lostSavedData_; }

    void BeginUnit() override;
    void EndUnit(UnitEnd end) override;
    [[nodiscard]] bool InUnit() const override { return table_.InUnit(); }

    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] bool HasPendingWrites() const { return clearAll_ || !dirty_.empty(); }
    // What the log's copying did so far; all zero when it runs on the game's thread, as it does
    // when no second connection or thread could be had.
    [[nodiscard]] WalCheckpointer::Counts Checkpoints() const {
        return checkpointer_ ? checkpointer_->Done() : WalCheckpointer::Counts{};
    }

    struct Db;  // the connection and its prepared statements

  private:
    SqliteSettingsStore(std::string path, std::unique_ptr<Db> db, PrefTable table);

    void Write(std::string_view key, PrefValue value);
    bool WritePending();
    void StartCheckpointer();
    void StopCheckpointer();

    std::string path_;
    std::unique_ptr<Db> db_;
    PrefTable table_;
    // After db_, so that it ends before the writer's connection closes (which must be the last).
    std::unique_ptr<WalCheckpointer> checkpointer_;
    // Keys changed since the last write; a key no longer in the table is deleted from the file.
    std::set<std::string, std::less<>> dirty_;
    // DeleteAll() since the last write: the file's table is emptied before `dirty_` is applied.
    bool clearAll_ = false;
    // Set while writes fail, so a failing disk logs once rather than every frame.
    bool failing_ = false;
    // Opening found the file damaged and could not read all of it.
    bool lostSavedData_ = false;
    // While failing, Flush() tries again only every so many calls; Save() always tries.
    static constexpr int kFlushesBetweenRetries = 20;
    int flushesSinceFailure_ = 0;
    // A Save() asked for inside the open unit, done when it ends.
    bool saveAtUnitEnd_ = false;
    // Set once a frame's flush found a unit still open, so that bug is logged once.
    bool heldFlushLogged_ = false;
};

}  // namespace eng
