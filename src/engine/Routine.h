#pragma once

#include "engine/Handle.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Component;
class Routines;
class Time;

// What a suspended routine waits for.
struct WaitState {
    enum class Kind { NextFrame, GameTime, RealTime, Until, Child };
    Kind kind = Kind::NextFrame;
    double until = 0.0;  // game or real time, seconds
    std::function<bool()> predicate;
    uint64_t child = 0;
};

// A timed routine: a C++20 coroutine owned by a component and resumed by the engine once a frame.
// Write it like the step list it implements:
//   Routine Splash::delayLoadLevel() { co_await NextFrame(); co_await Wait(1.5f); ... }
// It runs synchronously until its first wait when started.
class Routine {
  public:
    struct promise_type {
        Routines* scheduler = nullptr;
        WaitState wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine inside another runs it as a sub-step: the outer one resumes when it ends.
    struct ChildAwaiter {
        Routine& child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & { return {*this}; }
    ChildAwaiter operator co_await() && { return {*this}; }

    [[nodiscard]] std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }
    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }

  private:
    std::coroutine_handle<promise_type> handle_;
};

// Awaitables. Times are seconds.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time (scaled by the time scale).
[[nodiscard]] WaitAwaiter Wait(float seconds);
// Waits this many seconds of real time, whatever the time scale.
[[nodiscard]] WaitAwaiter WaitRealtime(float seconds);
// Resumes on the next frame.
[[nodiscard]] WaitAwaiter NextFrame();
// Resumes on the first frame on which the predicate holds (checked once per frame).
[[nodiscard]] WaitAwaiter WaitUntil(std::function<bool()> predicate);

// Identifies a started routine; stopping a finished one is harmless.
struct RoutineHandle {
    uint64_t id = 0;
    [[nodiscard]] explicit operator bool() const { return id != 0; }
};

// Runs every started routine. Owned by the engine; routines end when their owner is disabled or
// destroyed, or when stopped by handle.
class Routines {
  public:
    explicit Routines(const Time& time) : time_(time) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait is over; called once a frame.
    void Step();
    [[nodiscard]] size_t Count() const { return entries_.size(); }
    [[nodiscard]] const Time& Clock() const { return time_; }
    // Grows each time a routine starts or goes on from a wait other than the next frame (a time
    // that came, a condition that came true, a sub-step that ended): a sign it changed something.
    [[nodiscard]] uint64_t Wakes() const { return wakes_; }

    // Used by the awaiter of a routine: runs `child` as a sub-step of `parent`. The child shares the
    // parent's owner and name and stops with it.
    uint64_t AdoptChild(std::coroutine_handle<Routine::promise_type> parent,
                        std::coroutine_handle<Routine::promise_type> child);

  private:
    struct Entry {
        uint64_t id = 0;
        uint64_t parent = 0;  // the routine awaiting this one, 0 for a started one
        Registry::Id owner;
        std::coroutine_handle<Routine::promise_type> handle;
        bool stopped = false;
        bool running = false;
        bool done = false;
        std::string ownerName;
    };
    uint64_t Adopt(Registry::Id owner, uint64_t parent, std::string ownerName,
                   std::coroutine_handle<Routine::promise_type> h);
    // Marks the routine and every sub-step it awaits, however deep, as stopped.
    void MarkStopped(uint64_t id);
    bool Ready(Entry& e) const;
    void Resume(size_t index);
    [[nodiscard]] bool ChildFinished(uint64_t id) const;
    void Collect();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    uint64_t wakes_ = 0;
    int depth_ = 0;
};

}  // namespace eng
