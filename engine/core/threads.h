// Work for a thread of its own, on platforms that may have none: the browser build runs without
// threads where the page is not cross-origin isolated, and starting one there fails.
#pragma once

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace ld {

// Puts the calling thread at the lowest priority: its work waits for every other thread that
// wants the core (the game's frames, pictures a tap waits for), so work done ahead, in case it
// is needed, never slows what is needed now. Linux sets the nice value per thread; elsewhere
// this does nothing.
inline void RunThisThreadLast() {
#ifdef __linux__
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
#endif
}

// What every thread started here runs last, on that thread, as it ends: a platform library that
// keeps storage of its own for each thread and frees it only when told (SDL's error text) sets it
// to free that storage. The platform sets it once, before it starts threads; nullptr: nothing.
using ThreadExitHook = void (*)();
inline std::atomic<ThreadExitHook> g_threadExitHook{nullptr};
inline void SetThreadExitHook(ThreadExitHook hook) { g_threadExitHook.store(hook, std::memory_order_release); }

// A thread running `work`, then the thread exit hook; or a thread that is not joinable where none
// can start: the caller then does the work its own way.
template <class F>
std::thread ThreadIfPossible(F&& work) {
  try {
    return std::thread([work = std::decay_t<F>(std::forward<F>(work))]() mutable {
      struct AtExit {
        ~AtExit() {
          if (ThreadExitHook hook = g_threadExitHook.load(std::memory_order_acquire)) hook();
        }
      } at_exit;
      work();
    });
  } catch (const std::system_error&) {
    return {};
  }
}

// Starts `work` on a new thread; where no thread can be started, does `work` here and now and
// returns a thread that is not joinable. Either way `work` runs exactly once.
template <class F>
std::thread ThreadOrNow(F&& work) {
  // Kept outside the thread's own copy, so that a thread that fails to start leaves it intact.
  auto shared = std::make_shared<std::decay_t<F>>(std::forward<F>(work));
  std::thread thread = ThreadIfPossible([shared] { (*shared)(); });
  if (!thread.joinable()) (*shared)();
  return thread;
}

}  // namespace ld
