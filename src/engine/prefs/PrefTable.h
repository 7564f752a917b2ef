#pragma once

#include "engine/prefs/SettingsStore.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The typed key-value map behind every settings store, holding the semantics in one place: a
// getter of the wrong type reads the default, a setter replaces the key whatever its old type.
class PrefTable {
  public:
    [[nodiscard]] int GetInt(std::string_view key, int def) const;
    [[nodiscard]] float GetFloat(std::string_view key, float def) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view def) const;
    [[nodiscard]] bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    // Null when the key is missing.
    [[nodiscard]] const PrefValue* Find(std::string_view key) const;

    // Both return whether anything changed (a float counts as changed unless its bits are equal).
    bool Set(std::string_view key, PrefValue value);
    bool Erase(std::string_view key);
    void Clear();

    [[nodiscard]] std::vector<SettingsStore::Entry> All() const;
    [[nodiscard]] size_t Size() const { return values_.size(); }

    // Units of commit (see CommitUnit): while the outermost unit is open, every change keeps what
    // the table held before, so the unit can be undone. Inner units only count.
    void BeginUnit();
    // Ends one unit. Ending the outermost with UnitEnd::Undo puts the table back as it was when it
    // began; the keys that undoing changed are appended to `changed` when it is given.
    void EndUnit(UnitEnd end, std::vector<std::string>* changed = nullptr);
    [[nodiscard]] bool InUnit() const { return depth_ > 0; }

  private:
    using Values = std::map<std::string, PrefValue, std::less<>>;
    void Remember(std::string_view key);

    Values values_;
    int depth_ = 0;
    // What the keys changed in the open unit held before it (nullopt: missing).
    std::map<std::string, std::optional<PrefValue>, std::less<>> before_;
    // The whole table as it was before the unit, once the unit cleared it.
    std::optional<Values> beforeClear_;
};

}  // namespace eng
