#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A multicast callback. Listeners are identified by the id Add returns, so they can be removed one
// by one or all at once; removing during an invoke is safe.
template <typename... Args>
class Signal {
  public:
    using Fn = std::function<void(Args...)>;

    uint64_t Add(Fn fn) {
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void Remove(uint64_t id) {
        for (auto& l : listeners_)
            if (l.id == id) l.fn = nullptr;
        Compact();
    }
    void RemoveAll() {
        for (auto& l : listeners_) l.fn = nullptr;
        Compact();
    }
    [[nodiscard]] bool Empty() const {
        for (const auto& l : listeners_)
            if (l.fn) return false;
        return true;
    }
    [[nodiscard]] size_t Count() const {
        size_t n = 0;
        for (const auto& l : listeners_) n += l.fn ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            auto fn = listeners_[i].fn;  // a copy: the listener may remove itself
            if (fn) fn(args...);
        }
        --depth_;
        Compact();
    }

  private:
    struct Listener {
        uint64_t id;
        Fn fn;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
    }
    std::vector<Listener> listeners_;
    uint64_t next_ = 1;
    int depth_ = 0;
};

}  // namespace eng
