#pragma once

#include "engine/prefs/PrefTable.h"
#include "engine/prefs/SettingsStore.h"

namespace eng {

// A settings store that lives and dies with the process: for tests and for runs that must leave
// nothing behind. Counts its saves so tests can check that a change was saved explicitly.
class MemorySettingsStore final : public SettingsStore {
  public:
    [[nodiscard]] int GetInt(std::string_view key, int def = 0) const override {
        return table_.GetInt(key, def);
    }
    void SetInt(std::string_view key, int value) override { table_.Set(key, value); }
    [[nodiscard]] float GetFloat(std::string_view key, float def = 0.f) const override {
        return table_.GetFloat(key, def);
    }
    void SetFloat(std::string_view key, float value) override { table_.Set(key, value); }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view def = "") const override {
        return table_.GetString(key, def);
    }
    void SetString(std::string_view key, std::string_view value) override {
        table_.Set(key, std::string(value));
    }

    [[nodiscard]] bool HasKey(std::string_view key) const override { return table_.Has(key); }
    void DeleteKey(std::string_view key) override { table_.Erase(key); }
    void DeleteAll() override { table_.Clear(); }

    void Save() override { ++saves_; }
    void Flush() override {}

    [[nodiscard]] std::vector<Entry> All() const override { return table_.All(); }

    // Number of Save() calls so far.
    [[nodiscard]] int SaveCount() const { return saves_; }

  private:
    PrefTable table_;
    int saves_ = 0;
};

}  // namespace eng
