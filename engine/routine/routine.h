// Resumable routines on C++20 coroutines, advanced once per frame by the engine.
//
//   Routine Blink(Image& img) {
//     co_await WaitSeconds(0.5f);     // scaled game time: stands still at time scale 0
//     co_await WaitFrame();           // until the next frame's routine step
//     co_await WaitEndOfFrame();      // after this frame has been drawn
//     co_await OtherRoutine();        // runs a nested routine to its end
//   }
//
// A routine is owned by the component that started it (Component::StartRoutine) and is destroyed
// with it, or when the component's object is hidden. It runs at once up to its first wait.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace ld::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace ld::coro
#else
// The browser build's standard library still keeps coroutines under experimental/.
#include <experimental/coroutine>
namespace ld::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace ld::coro
#endif
#include <exception>
#include <utility>

namespace ld {

enum class WaitKind { None, Frame, EndOfFrame, Seconds, SecondsUnscaled, Child };

struct Routine {
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0;       // remaining for Seconds / SecondsUnscaled
    coro::coroutine_handle<promise_type> child;  // for Child
    Routine get_return_object() { return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle) handle.destroy();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle) handle.destroy();
  }
  Handle release() { return std::exchange(handle, {}); }

  // Awaiting a routine runs it as a child: the parent resumes when the child has finished.
  bool await_ready() const noexcept { return !handle || handle.done(); }
  template <class P>
  void await_suspend(coro::coroutine_handle<P> parent) noexcept {
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = release();
  }
  void await_resume() const noexcept {}

  Handle handle;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `s` seconds of scaled game time.
inline detail::WaitAwaiter WaitSeconds(float s) { return {WaitKind::Seconds, s}; }
// Waits `s` seconds of real (unscaled) time.
inline detail::WaitAwaiter WaitSecondsUnscaled(float s) { return {WaitKind::SecondsUnscaled, s}; }
// Waits until the next frame.
inline detail::WaitAwaiter WaitFrame() { return {WaitKind::Frame, 0}; }
// Waits until the current frame has been drawn.
inline detail::WaitAwaiter WaitEndOfFrame() { return {WaitKind::EndOfFrame, 0}; }

}  // namespace ld
