#pragma once
// Resumable routines on C++20 coroutines, run by the engine after Update each frame:
//
//   engine::Routine Blink(Foo* self) {
//       co_await engine::WaitForSeconds(0.5f);   // scaled time (stops at time scale 0)
//       co_await engine::NextFrame();
//       co_await engine::WaitForSecondsRealtime(1); // unscaled
//       co_await engine::EndOfFrame();            // after rendering, before destruction
//       co_await engine::WaitUntil([self] { return self->ready; });
//   }
//   StartCoroutine(Blink(this));
//
// A routine runs synchronously up to its first wait when started. It is stopped with its
// object (destroyed or deactivated) or by StopCoroutine / StopAllCoroutines. Frames come from a
// recycling pool, so starting routines in steady state does not reach the heap.
#include "engine/Delegate.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine {

namespace detail {
void* RoutineFrameAlloc(std::size_t n);
void RoutineFrameFree(void* p, std::size_t n) noexcept;
} // namespace detail

enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };

struct RoutinePromise;

class Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;
    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_)
            h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_{};
};

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    double until = 0;        // scaled or real time to wake at
    int64_t afterFrame = -1; // NextFrame: resume on a frame after this one
    Delegate<bool()> predicate;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    static void* operator new(std::size_t n) { return detail::RoutineFrameAlloc(n); }
    static void operator delete(void* p, std::size_t n) noexcept { detail::RoutineFrameFree(p, n); }
};

// Awaitables. Each records what the routine waits for in its promise; the engine checks it.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::EndOfFrame;
    }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    Delegate<bool()> pred;
    explicit WaitUntil(Delegate<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().predicate = pred;
    }
    void await_resume() const noexcept {}
};

using RoutineId = uint32_t;

} // namespace engine
