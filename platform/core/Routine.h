#pragma once
// Routines: C++20 coroutines owned by a behaviour.
//
//   Routine Soldier::fireLoop() {
//       while (true) {
//           co_await wait(2.5f);         // scaled time; stands still at time scale 0
//           fire();
//           co_await nextFrame();
//       }
//   }
//
// A Routine does nothing until a behaviour starts it (startRoutine); it then
// runs to its first co_await at once. `co_await otherRoutine()` runs another
// routine to its end inside this one.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace vt {

class Routine {
public:
    struct promise_type {
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(std::coroutine_handle<>);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Identifies one running routine instance; reads as not running once it ended.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A copyable bool() callable, the condition of until(). It does what
// std::function<bool()> would; <functional> is left out because every
// component header includes this one.
class Predicate {
public:
    Predicate() = default;
    Predicate(std::nullptr_t) {}
    template <class F, class Fn = std::remove_cvref_t<F>>
        requires(!std::is_same_v<Fn, Predicate> && std::is_invocable_r_v<bool, Fn&>)
    Predicate(F&& f) : target_(new Fn(std::forward<F>(f))), ops_(&kOps<Fn>) {}
    Predicate(const Predicate& o) : target_(o.ops_ ? o.ops_->clone(o.target_) : nullptr), ops_(o.ops_) {}
    Predicate(Predicate&& o) noexcept
        : target_(std::exchange(o.target_, nullptr)), ops_(std::exchange(o.ops_, nullptr)) {}
    Predicate& operator=(Predicate o) noexcept {
        std::swap(target_, o.target_);
        std::swap(ops_, o.ops_);
        return *this;
    }
    ~Predicate() {
        if (ops_) ops_->destroy(target_);
    }

    explicit operator bool() const { return ops_ != nullptr; }
    bool operator()() const {
        if (!ops_) throw std::invalid_argument("until() without a condition");
        return ops_->call(target_);
    }

private:
    struct Ops {
        bool (*call)(void*);
        void* (*clone)(const void*);
        void (*destroy)(void*);
    };
    template <class F>
    static constexpr Ops kOps{[](void* f) -> bool { return (*static_cast<F*>(f))(); },
                              [](const void* f) -> void* { return new F(*static_cast<const F*>(f)); },
                              [](void* f) { delete static_cast<F*>(f); }};
    void* target_ = nullptr;
    const Ops* ops_ = nullptr;
};

namespace detail {
enum class WaitKind : uint8_t { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Nested };
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    Predicate predicate;
};
// Records what the routine that is running now waits for.
void suspendCurrent(WaitRequest request);
}  // namespace detail

struct WaitAwaiter {
    detail::WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) { detail::suspendCurrent(std::move(request)); }
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    Predicate predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<>) {
        detail::suspendCurrent({detail::WaitKind::Until, 0, std::move(predicate)});
    }
    void await_resume() const noexcept {}
};

// Resume after this many seconds of scaled time.
inline WaitAwaiter wait(float seconds) { return {{detail::WaitKind::Seconds, seconds, {}}}; }
// Resume after this many seconds of unscaled time (runs on while paused).
inline WaitAwaiter waitRealtime(float seconds) { return {{detail::WaitKind::Realtime, seconds, {}}}; }
// Resume in the next frame, after the updates.
inline WaitAwaiter nextFrame() { return {{detail::WaitKind::NextFrame, 0, {}}}; }
// Resume at the end of this frame, after rendering and the GUI pass.
inline WaitAwaiter endOfFrame() { return {{detail::WaitKind::EndOfFrame, 0, {}}}; }
// Resume once the predicate holds (checked now, then once per frame).
inline UntilAwaiter until(Predicate predicate) { return {std::move(predicate)}; }

}  // namespace vt
