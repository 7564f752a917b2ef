/*
 * Keeps typed values in a sorted map and can roll back a unit of changes. Set and Erase pass
 * through Remember, which saves a key's earlier state once per outermost unit; Clear swaps those
 * per-key records for a snapshot of the whole table. EndUnit restores from whichever of the two
 * exists, or drops both on commit.
 */
#include "engine/prefs/PrefTable.h"

#include <bit>
#include <cstdint>

namespace eng {

namespace {

// Bitwise for floats, so that -0 replaces 0 and a NaN is written again.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace

const PrefValue* PrefTable::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PrefTable::GetInt(std::string_view key, int def) const {
    const PrefValue* value = Find(key);
    // No conversion takes place: a key holding the float 3 yields def here.
    const int* i = value ? std::get_if<int>(value) : nullptr;
    return i ? *i : def;
}

float PrefTable::GetFloat(std::string_view key, float def) const {
    const PrefValue* value = Find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : def;
}

std::string PrefTable::GetString(std::string_view key, std::string_view def) const {
    const PrefValue* value = Find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(def);
}

void PrefTable::Remember(std::string_view key) {
    // Only the first change to a key counts, since later ones would record the unit's own values;
    // after a clear the snapshot already covers every key.
    if (depth_ == 0 || beforeClear_ || before_.find(key) != before_.end()) return;
    const PrefValue* value = Find(key);
    before_.emplace(std::string(key), value ? std::optional<PrefValue>(*value) : std::nullopt);
}

bool PrefTable::Set(std::string_view key, PrefValue value) {
    Remember(key);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        return true;
    }
    if (SameValue(it->second, value)) return false;
    it->second = std::move(value);
    return true;
}

bool PrefTable::Erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    // Has to come before the erase, because it reads the old value from the map.
    Remember(key);
    values_.erase(it);
    return true;
}

void PrefTable::Clear() {
    // With a=1 at the start, setting a=2 and b=3 and then clearing finds the records a:1 and
    // b:nullopt, which turn the current table back into just a=1. A second clear keeps the first
    // snapshot.
    if (depth_ > 0 && !beforeClear_) {
        // The table as the unit found it: what is there now with the unit's changes taken back.
        Values before = std::move(values_);
        for (auto& [key, value] : before_) {
            if (value) {
                before.insert_or_assign(key, std::move(*value));
            } else {
                before.erase(key);
            }
        }
        before_.clear();
        beforeClear_ = std::move(before);
    }
    // Needed after the move too, as a moved-from map has no guaranteed contents.
    values_.clear();
}

void PrefTable::BeginUnit() {
    ++depth_;
}

void PrefTable::EndUnit(UnitEnd end, std::vector<std::string>* changed) {
    if (depth_ == 0) return;
    if (--depth_ > 0) return;
    if (end == UnitEnd::Undo) {
        if (beforeClear_) {
            // Collected before the snapshot is moved back: keys present now, then those only in
            // the snapshot, so no key is listed twice.
            if (changed) {
                for (const auto& [key, value] : values_) changed->push_back(key);
                for (const auto& [key, value] : *beforeClear_)
                    if (values_.find(key) == values_.end()) changed->push_back(key);
            }
            values_ = std::move(*beforeClear_);
        } else {
            for (auto& [key, value] : before_) {
                if (changed) changed->push_back(key);
                if (value) {
                    values_.insert_or_assign(key, std::move(*value));
                } else {
                    values_.erase(key);
                }
            }
        }
    }
    // Runs for both endings, so the next unit starts without old records.
    before_.clear();
    beforeClear_.reset();
}

std::vector<SettingsStore::Entry> PrefTable::All() const {
    std::vector<SettingsStore::Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        entries.push_back({key, static_cast<PrefType>(value.index()), value});
    }
    return entries;
}

}  // namespace eng
