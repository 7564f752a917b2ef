#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Object;

// Slot table of every live game object and component. A handle names a slot and the generation it
// was issued for; once the object dies the slot's generation moves on and old handles resolve to null.
class Registry {
  public:
    struct Id {
        uint32_t slot = 0;
        uint32_t generation = 0;  // 0 never names a live object
        friend bool operator==(Id, Id) = default;
    };

    Id Add(Object* object);
    void Remove(Id id);
    [[nodiscard]] Object* Resolve(Id id) const;
    [[nodiscard]] size_t LiveCount() const { return live_; }

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

// Weak reference to an object of type T (a GameObject or a component). Cheap to copy; resolving a
// stale handle gives null, so "if it still exists" checks are honest across scene reloads.
template <typename T>
class Handle {
  public:
    Handle() = default;
    Handle(const Registry* registry, Registry::Id id) : registry_(registry), id_(id) {}
    Handle(T* object);  // NOLINT: handles are made from live objects everywhere

    [[nodiscard]] T* Resolve() const;
    [[nodiscard]] T* operator->() const { return Resolve(); }
    [[nodiscard]] explicit operator bool() const { return Resolve() != nullptr; }
    [[nodiscard]] Registry::Id Id() const { return id_; }
    void Reset() { *this = Handle(); }

    template <typename U>
    friend class Handle;
    template <typename U>
    Handle(const Handle<U>& other) : registry_(other.registry_), id_(other.id_) {}  // NOLINT

    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

  private:
    const Registry* registry_ = nullptr;
    Registry::Id id_;
};

}  // namespace eng
