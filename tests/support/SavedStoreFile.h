#pragma once

// Reading a game's settings database from the outside, as a test watching a running game does.

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace trove_test {

// One saved value read straight from the game's database file while the game runs, through a
// read-only connection, so the running game's store is never touched. Nullopt while it cannot be read.
inline std::optional<std::string> PeekPref(const std::filesystem::path& db, const std::string& key) {
    if (!std::filesystem::exists(db)) return std::nullopt;
    sqlite3* handle = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(handle, 200);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                if (const unsigned char* text = sqlite3_column_text(stmt, 0))
                    value = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return value;
}

}  // namespace trove_test
