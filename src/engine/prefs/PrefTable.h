#pragma once

#include "engine/prefs/SettingsStore.h"

#include <functional>
#include <map>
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
    void Clear() { values_.clear(); }

    [[nodiscard]] std::vector<SettingsStore::Entry> All() const;
    [[nodiscard]] size_t Size() const { return values_.size(); }

  private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace eng
