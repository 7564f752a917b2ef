#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace trove {

// Work an ad network's callback leaves for the game's next frame. A callback may run on the
// network's own thread, so it only posts here; the manager that owns the hand-off runs what was
// posted from its per-frame step, on the main thread. Callbacks hold it weakly: once the manager
// is gone, what they post is dropped instead of reaching a destroyed object.
class AdHandOff {
  public:
    // Safe from any thread.
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(work));
    }
    // Main thread: runs everything posted so far, in order. Work posted while it runs waits for
    // the next call.
    void Run() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(posted_);
        }
        for (auto& work : batch) work();
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
};

// A callable that posts `work` to `handOff` if it still exists.
template <typename... Args, typename F>
std::function<void(Args...)> PostTo(const std::shared_ptr<AdHandOff>& handOff, F work) {
    return [weak = std::weak_ptr<AdHandOff>(handOff), work = std::move(work)](Args... args) {
        if (auto target = weak.lock()) target->Post([work, args...] { work(args...); });
    };
}

}  // namespace trove
