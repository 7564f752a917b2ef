#pragma once

#include "engine/prefs/SettingsStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// How the file stored a column (SQLite's own storage class numbers).
enum class CellStorage { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

// One column of a saved row as the database hands it over: its storage class and the value read
// as each kind (the database converts between them).
struct StoredCell {
    CellStorage storage = CellStorage::Null;
    int64_t integer = 0;
    double real = 0.0;
    std::string_view text;
};

// A row (key, type, value) of the settings table to the key and value the cache holds; false with
// the reason in `why` when the row cannot be one of ours.
[[nodiscard]] bool DecodePrefRow(const StoredCell& key, const StoredCell& type, const StoredCell& value,
                                 std::string* outKey, PrefValue* outValue, std::string* why);

}  // namespace eng
