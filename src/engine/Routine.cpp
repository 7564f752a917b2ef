/*
 * Schedules coroutines as a list of entries that own the coroutine frames. Start hands a routine
 * to Adopt, which runs it to its first wait; from then on Step checks each wait and resumes those
 * that are ready. An awaited routine becomes an entry of its own, linked to its parent by id.
 * Stopping only sets flags, and Collect destroys frames once depth_ shows that no routine or step
 * is in progress.
 */
#include "engine/Routine.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>

namespace eng {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        // Emptying the source leaves one owner, so the frame is not destroyed twice.
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    Routines* scheduler = parent.promise().scheduler;
    // Returning false lets the parent go on at once instead of suspending.
    if (!scheduler || !child.Valid()) return false;
    auto h = child.Release();
    h.promise().scheduler = scheduler;
    // The child runs to its first wait inside this call. Even if it finishes there, the parent
    // waits for a later Step.
    const uint64_t id = scheduler->AdoptChild(parent, h);
    parent.promise().wait = {WaitState::Kind::Child, 0.0, {}, id};
    return true;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    WaitState s = state;
    if (Routines* r = h.promise().scheduler) {
        // Until now the field held a duration; adding the clock makes it a deadline. Wait(1.5f) at
        // game time 10 ends at 11.5.
        if (s.kind == WaitState::Kind::GameTime) s.until += r->Clock().GameTime();
        if (s.kind == WaitState::Kind::RealTime) s.until += r->Clock().RealTime();
    }
    h.promise().wait = std::move(s);
}

WaitAwaiter Wait(float seconds) {
    return {{WaitState::Kind::GameTime, seconds, {}, 0}};
}
WaitAwaiter WaitRealtime(float seconds) {
    return {{WaitState::Kind::RealTime, seconds, {}, 0}};
}
WaitAwaiter NextFrame() {
    return {{WaitState::Kind::NextFrame, 0.0, {}, 0}};
}
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {{WaitState::Kind::Until, 0.0, std::move(predicate), 0}};
}

Routines::~Routines() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

uint64_t Routines::Adopt(Registry::Id owner, uint64_t parent, std::string ownerName,
                         std::coroutine_handle<Routine::promise_type> h) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->parent = parent;
    e->owner = owner;
    e->ownerName = std::move(ownerName);
    e->handle = h;
    // Must be set before the first resume, because the awaiters read the scheduler from the
    // promise.
    h.promise().scheduler = this;
    const size_t index = entries_.size();
    entries_.push_back(std::move(e));
    ++wakes_;
    Resume(index);  // run to the first wait, as a started routine does
    // The index still fits, since nothing is collected while the routine runs and new entries go
    // at the end.
    return entries_[index]->id;
}

uint64_t Routines::AdoptChild(std::coroutine_handle<Routine::promise_type> parent,
                              std::coroutine_handle<Routine::promise_type> child) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->handle == parent; });
    // A parent that is not in the list gives the child no owner and no parent link.
    if (it == entries_.end()) return Adopt({}, 0, {}, child);
    const Entry& p = **it;
    return Adopt(p.owner, p.id, p.ownerName, child);
}

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    TROVE_CHECK(routine.Valid(), RoutineHandle{});
    if (!owner.IsActiveAndEnabled()) {
        LogWarn("Routine not started: {} on '{}' is inactive", owner.TypeName(),
                owner.GetGameObject().Name());
        // The routine was not released, so its frame is destroyed unrun when the parameter goes
        // away.
        return {};
    }
    return {Adopt(owner.Id(), 0, owner.GetGameObject().Name(), routine.Release())};
}

void Routines::MarkStopped(uint64_t id) {
    // Works through a list of ids: stopping 1 marks it and queues its child 2, which in turn
    // queues its own child 3.
    std::vector<uint64_t> stopping{id};
    while (!stopping.empty()) {
        const uint64_t next = stopping.back();
        stopping.pop_back();
        for (auto& e : entries_) {
            if (e->id == next) e->stopped = true;
            if (e->parent == next && !e->stopped) stopping.push_back(e->id);
        }
    }
}

void Routines::Stop(RoutineHandle handle) {
    // Id 0 must not get through: started routines have parent 0, so all of them would be stopped.
    if (handle.id != 0) MarkStopped(handle.id);
    // Inside a running routine or step the entry stays until the outermost Step collects it, as
    // its frame may be executing and indexes are in use.
    if (depth_ == 0) Collect();
}

void Routines::StopAll(const Component& owner) {
    // Children need no walk here, since AdoptChild gave them the same owner.
    for (auto& e : entries_)
        if (e->owner == owner.Id()) e->stopped = true;
    if (depth_ == 0) Collect();
}

bool Routines::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->stopped && !e->done; });
}

bool Routines::ChildFinished(uint64_t id) const {
    // An id that is no longer listed counts as finished, so the parent still wakes after the child
    // was collected.
    return !std::any_of(entries_.begin(), entries_.end(),
                        [&](const auto& e) { return e->id == id && !e->stopped && !e->done; });
}

bool Routines::Ready(Entry& e) const {
    const WaitState& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitState::Kind::NextFrame:
            return true;
        // A small tolerance so that a 1.5 s wait on a 1/60 s clock ends on frame 90, not 91.
        case WaitState::Kind::GameTime:
            return time_.GameTime() + 1e-6 >= w.until;
        case WaitState::Kind::RealTime:
            return time_.RealTime() + 1e-6 >= w.until;
        case WaitState::Kind::Until:
            return !w.predicate || w.predicate();
        case WaitState::Kind::Child:
            // A child stands after its parent in the list, so a child ending in this Step is
            // noticed by the parent in the next.
            return ChildFinished(w.child);
    }
    return true;
}

void Routines::Resume(size_t index) {
    Entry* e = entries_[index].get();
    // Resuming a coroutine that is already running is undefined, hence the running flag.
    if (e->stopped || e->done || e->running) return;
    e->running = true;
    ++depth_;
    e->handle.resume();
    --depth_;
    e = entries_[index].get();  // entries_ may have grown; the entry itself did not move
    e->running = false;
    if (e->handle.done()) {
        // An exception ends here as a log line. A waiting parent sees the child as finished and
        // goes on.
        e->done = true;
        if (auto err = e->handle.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                LogError("Routine on '{}' failed: {}", e->ownerName, ex.what());
            } catch (...) {
                LogError("Routine on '{}' failed", e->ownerName);
            }
        }
    }
}

void Routines::Step() {
    ++depth_;
    // Fixed before the loop: routines started during this pass have already run to their first
    // wait and are first checked in the next Step.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.done || e.running) continue;
        bool ready = false;
        try {
            ready = Ready(e);
        } catch (const std::exception& ex) {
            LogError("Routine wait on '{}' failed: {}", e.ownerName, ex.what());
            // A predicate that throws ends its routine, not the step.
            e.stopped = true;
        }
        if (!ready) continue;
        // A routine that steps every frame is seen through the picture it changes, if any.
        if (e.handle.promise().wait.kind != WaitState::Kind::NextFrame) ++wakes_;
        Resume(i);
    }
    // Lowered before Collect, which does nothing while depth_ is above 0.
    --depth_;
    Collect();
}

void Routines::Collect() {
    if (depth_ != 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        if (!(e->stopped || e->done)) return false;
        // The handle does not free the frame by itself, so this must happen before the entry goes.
        e->handle.destroy();
        return true;
    });
}

}  // namespace eng
