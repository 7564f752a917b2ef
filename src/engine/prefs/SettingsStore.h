#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

static_assert(sizeof(int) == 4, "saved integers are 32-bit");

// The alternatives are in PrefType order, so `PrefType(value.index())` names a value's type.
enum class PrefType { Int = 0, Float = 1, String = 2 };
using PrefValue = std::variant<int, float, std::string>;

// "int", "float" or "string": the names used by scripts and state dumps.
[[nodiscard]] constexpr std::string_view PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

// The saved-settings store: a flat map from string keys to typed values that outlives the process.
// Values keep the type they were last written with; a read with another type's getter returns
// that getter's default, as the platform stores do. Setting a key with another type replaces it.
// Main thread only.
class SettingsStore {
  public:
    struct Entry {
        std::string key;
        PrefType type = PrefType::Int;
        PrefValue value;
    };

    virtual ~SettingsStore() = default;

    [[nodiscard]] virtual int GetInt(std::string_view key, int def = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float def = 0.f) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view def = "") const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // True for a key of any type.
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes every pending change to disk now; when it returns, the changes survive the process.
    virtual void Save() = 0;
    // Called by the engine at the end of every frame: writes what changed during the frame, so a
    // killed process loses at most its last frame's writes.
    virtual void Flush() = 0;

    // Every key with its value, sorted by key (for state dumps).
    [[nodiscard]] virtual std::vector<Entry> All() const = 0;
};

}  // namespace eng
