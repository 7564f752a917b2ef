#pragma once

#include "game/economy/RewardTimeStruct.h"

#include <optional>
#include <string>

namespace eng {
class Platform;
class SettingsStore;
}  // namespace eng

namespace trove {

// One saved countdown record per id under a key stem (stem + id), shared by the day and the
// chest-slot stores. Reads check the record and log what is wrong with it; nothing here throws.
class CountdownStore {
  public:
    // `owner` names the store in log lines.
    CountdownStore(eng::SettingsStore& settings, const eng::Platform& device, const std::string& stem,
                   const char* owner)
        : settings_(settings), device_(device), stem_(stem), owner_(owner) {}

    enum class Loaded { Running, Started };

    [[nodiscard]] std::string Key(int id) const { return stem_ + std::to_string(id); }
    [[nodiscard]] bool Has(int id) const;
    void Save(const CountdownRecord& record, int id);
    void Delete(int id);

    // The saved record, or null (one log line when the key holds something unreadable).
    template <typename R>
    [[nodiscard]] std::optional<R> Get(int id) const {
        std::optional<std::string> limit = ReadLimit(id);
        if (!limit) return std::nullopt;
        R record;
        record._DateTimeLimit = std::move(*limit);
        return record;
    }

    // The running countdown of `id`, never restarted nor moved (one that ends further away than
    // `length`, after the clock was set back, is logged and kept); without one, a new one of
    // `length` from now, saved. An unreadable record is replaced by a new one.
    template <typename R>
    R Ensure(int id, packed_time::Ticks length, Loaded& how) {
        R record;
        record._DateTimeLimit = EnsureLimit(id, length, how);
        return record;
    }

  private:
    [[nodiscard]] std::optional<std::string> ReadLimit(int id) const;
    std::string EnsureLimit(int id, packed_time::Ticks length, Loaded& how);

    eng::SettingsStore& settings_;
    const eng::Platform& device_;
    std::string stem_;
    const char* owner_;
};

}  // namespace trove
