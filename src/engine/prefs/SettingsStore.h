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

// How a unit of commit ends: its changes are kept, or the store goes back to what it was before.
enum class UnitEnd { Commit, Undo };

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

    // True while changes cannot be written (the disk is full, say). They are kept, and a later
    // flush writes them once it can; until then a killed process loses them.
    [[nodiscard]] virtual bool SavesFailing() const = 0;
    // True when the store was found damaged at start and not every saved value could be read back.
    [[nodiscard]] virtual bool LostSavedData() const = 0;

    // Every key with its value, sorted by key (for state dumps).
    [[nodiscard]] virtual std::vector<Entry> All() const = 0;

    // Units of commit; use CommitUnit rather than these.
    virtual void BeginUnit() = 0;
    virtual void EndUnit(UnitEnd end) = 0;
    [[nodiscard]] virtual bool InUnit() const = 0;
};

// A unit of commit: every change made to the store while it lives reaches the disk together, so a
// process killed at any moment leaves the state before the unit or after it, never a part of it.
// Flush() and Save() wait while it is open; its end writes at once when a Save() was asked for
// inside it, otherwise the frame's flush does. Units nest, and an inner one joins the outer: only
// the outermost decides. A unit left by an exception undoes its changes. Keep one within a call;
// a unit held across frames (in a routine, say) holds every flush back until it ends.
class CommitUnit {
  public:
    explicit CommitUnit(SettingsStore& store);
    ~CommitUnit();
    CommitUnit(const CommitUnit&) = delete;
    CommitUnit& operator=(const CommitUnit&) = delete;

  private:
    SettingsStore& store_;
    int exceptions_;
};

}  // namespace eng
