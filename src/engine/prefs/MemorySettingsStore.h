#pragma once

#include "engine/prefs/PrefTable.h"
#include "engine/prefs/SettingsStore.h"

#include <functional>
#include <utility>

namespace eng {

// A settings store that lives and dies with the process: for tests and for runs that must leave
// nothing behind. Counts its saves so tests can check that a change was saved explicitly, and can
// show each state a store on disk would have written, so tests can check what a kill may leave.
class MemorySettingsStore final : public SettingsStore {
  public:
    [[nodiscard]] int GetInt(std::string_view key, int def = 0) const override {
        return table_.GetInt(key, def);
    }
    void SetInt(std::string_view key, int value) override { changed_ |= table_.Set(key, value); }
    [[nodiscard]] float GetFloat(std::string_view key, float def = 0.f) const override {
        return table_.GetFloat(key, def);
    }
    void SetFloat(std::string_view key, float value) override { changed_ |= table_.Set(key, value); }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view def = "") const override {
        return table_.GetString(key, def);
    }
    void SetString(std::string_view key, std::string_view value) override {
        changed_ |= table_.Set(key, std::string(value));
    }

    [[nodiscard]] bool HasKey(std::string_view key) const override { return table_.Has(key); }
    void DeleteKey(std::string_view key) override { changed_ |= table_.Erase(key); }
    void DeleteAll() override {
        changed_ |= table_.Size() > 0;
        table_.Clear();
    }

    // Like the store on disk, both wait for the end of an open unit of commit.
    void Save() override {
        ++saves_;
        if (InUnit()) {
            saveAtUnitEnd_ = true;
            return;
        }
        Write();
    }
    void Flush() override {
        if (!InUnit()) Write();
    }

    [[nodiscard]] std::vector<Entry> All() const override { return table_.All(); }

    [[nodiscard]] bool SavesFailing() const override { return failing_; }
    // Makes writes fail (or work again), as a full disk would.
    void SetSavesFailing(bool failing) { failing_ = failing; }
    [[nodiscard]] bool LostSavedData() const override { return lost_; }
    // As if the store had been found damaged, with saved values lost.
    void SetLostSavedData(bool lost) { lost_ = lost; }

    void BeginUnit() override { table_.BeginUnit(); }
    void EndUnit(UnitEnd end) override {
        std::vector<std::string> undone;
        table_.EndUnit(end, &undone);
        changed_ |= !undone.empty();
        if (InUnit() || !saveAtUnitEnd_) return;
        saveAtUnitEnd_ = false;
        Write();
    }
    [[nodiscard]] bool InUnit() const override { return table_.InUnit(); }

    // Number of Save() calls so far.
    [[nodiscard]] int SaveCount() const { return saves_; }

    // Called with every state a store on disk would write (at a save or flush outside a unit, when
    // something changed); none when empty.
    std::function<void(const std::vector<Entry>&)> onWrite;

  private:
    void Write() {
        if (!changed_ || failing_) return;
        changed_ = false;
        if (onWrite) onWrite(table_.All());
    }

    PrefTable table_;
    int saves_ = 0;
    bool changed_ = false;
    bool saveAtUnitEnd_ = false;
    bool failing_ = false;
    bool lost_ = false;
};

}  // namespace eng
