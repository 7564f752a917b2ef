/*
 * Issues ids for objects and looks them up by slot, reusing the most recently freed slot first.
 * Remove changes the generation before Add can reuse the slot, which is what lets Resolve reject
 * ids of the earlier occupant.
 */
#include "engine/Handle.h"

namespace eng {

Registry::Id Registry::Add(Object* object) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].object = object;
    ++live_;
    return {slot, slots_[slot].generation};
}

void Registry::Remove(Id id) {
    // A repeated Remove stops here, so a slot cannot enter free_ twice.
    if (id.slot >= slots_.size() || slots_[id.slot].generation != id.generation) return;
    Slot& s = slots_[id.slot];
    s.object = nullptr;
    // Wrapping round skips 0, which Resolve rejects.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.slot);
    --live_;
}

Object* Registry::Resolve(Id id) const {
    if (id.generation == 0 || id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace eng
