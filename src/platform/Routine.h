#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/LifeToken.h"
#include "platform/RoutineFramePool.h"

namespace ac {

class Component;
struct RoutineNode;

// A timed routine: a member function of a component written as a C++20 coroutine.
//
// Engine rules that the game relies on:
//  - StartRoutine runs the routine at once, up to its first wait, before it returns;
//  - a routine runs on the component that started it: stopping that component's routines, or
//    deactivating or destroying its object, stops it; stopping one component's routines leaves
//    the routines it started on other components running;
//  - a routine never resumes after the component whose member function it is has been destroyed
//    (it may run on another component): it is dropped instead;
//  - `co_await NextFrame()` resumes in the routine phase of the next frame;
//  - `co_await Seconds(s)` resumes once s seconds of scaled time have passed, and never in the
//    frame it was started, even for 0; with a time scale of 0 it does not resume at all;
//  - `co_await Until(pred)` checks pred in the routine phase of every following frame, also
//    while the time scale is 0;
//  - `co_await EndOfFrame()` resumes after rendering, in the same frame;
//  - `co_await StartRoutine(Other())` waits for the nested routine and resumes in the frame in
//    which it ends (at once if it ended while starting). A nested routine that is stopped never
//    wakes its caller.
class Routine {
public:
    struct promise_type {
        RoutineNode* node = nullptr;
        Component* self = nullptr;
        LifeToken selfLife;
        // The coroutine's own function name, for listings of who waits on what. It points at a
        // string literal the compiler made, so naming a routine costs no allocation.
        const char* name = "routine";

        promise_type() = default;
        // For member functions the first coroutine parameter is the object itself: remember it so
        // that the routine can be dropped when that object dies.
        template <class Self, class... Args>
        requires std::derived_from<std::remove_cvref_t<Self>, Component> promise_type(Self& s,
                                                                                      Args&&...)
            : self(&s), selfLife(LifeOf(s)) {}

        // Frames come from the routine pool: starting a routine in a steady frame reuses the
        // storage of one that ended instead of asking the heap.
        static void* operator new(std::size_t bytes) { return RoutineFramePool::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            RoutineFramePool::Free(frame, bytes);
        }

        // The default argument is read where the compiler calls this, inside the coroutine
        // itself, so it names the routine (MoveToTarget), not its caller.
        Routine get_return_object(const char* function = __builtin_FUNCTION()) {
            name = function;
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;

    private:
        static LifeToken LifeOf(const Component& c);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }
    // The routine's debug name: the name of its function.
    [[nodiscard]] const char* name() const { return handle_ ? handle_.promise().name : ""; }

private:
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A started routine. It stays valid to hold after the routine has ended; it then reads as done.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineNode* n, uint32_t gen) : node_(n), generation_(gen) {}

    // True while the routine is neither finished nor stopped.
    bool running() const;
    bool done() const { return !running(); }
    explicit operator bool() const { return running(); }

    // Awaiting a handle waits for the routine to end.
    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Routine::Handle caller) const noexcept;
    void await_resume() const noexcept {}

    RoutineNode* node() const { return node_; }
    uint32_t generation() const { return generation_; }
    bool operator==(const RoutineHandle&) const = default;

private:
    RoutineNode* node_ = nullptr;
    uint32_t generation_ = 0;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

namespace detail {
void SuspendUntil(Routine::Handle h, void* obj, bool (*pred)(void*)) noexcept;
}

template <class F>
struct Until {
    explicit Until(F f) : pred(std::move(f)) {}
    F pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        detail::SuspendUntil(
            h, this, [](void* p) { return static_cast<bool>(static_cast<Until*>(p)->pred()); });
    }
    void await_resume() const noexcept {}
};

// `co_await StepEachFrame(step)` takes step() at once and then once a frame, in the routine's turn
// among the routines of the frame, for as long as it returns true; the routine goes on in the
// frame of the first false, as `while (step()) co_await NextFrame();` does. The frames in between
// are taken in the condition of the wait, without resuming the routine.
template <class Step>
auto StepEachFrame(Step step) {
    auto done = [step]() mutable { return !step(); };
    struct Wait : Until<decltype(done)> {
        using Until<decltype(done)>::Until;
        bool await_ready() noexcept { return this->pred(); }
    };
    return Wait(std::move(done));
}

// The engine's type rules, checked where the types are declared: a routine owns its coroutine
// frame (moved, never copied); a handle is a plain value that may be copied and stored freely.
static_assert(!std::is_copy_constructible_v<Routine> && !std::is_copy_assignable_v<Routine>);
static_assert(std::is_nothrow_move_constructible_v<Routine>);
static_assert(std::is_trivially_copyable_v<RoutineHandle>);

}  // namespace ac
