#include "app/frame_loop.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// Inline JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#endif

namespace ld::app {

#ifdef __EMSCRIPTEN__
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
};

void OneFrame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  try {
    const double start = emscripten_get_now();
    const bool more = loop->frame();
    // The page's frame benchmark listens here: the milliseconds each frame's work took.
    // clang-format off
    EM_ASM({ if (Module.ldOnFrame) Module.ldOnFrame($0); }, emscripten_get_now() - start);
    // clang-format on
    if (more) return;
  } catch (const std::exception& e) {
    // The page shows that the game stopped; the console says why.
    std::fprintf(stderr, "lumeodiru: a frame failed: %s\n", e.what());
    throw;
  }
  emscripten_cancel_main_loop();
  const int code = loop->finish();
  delete loop;
  std::exit(code);
}

}  // namespace

int RunFrames(std::function<bool()> frame, std::function<int()> finish) {
  auto* loop = new Loop{std::move(frame), std::move(finish)};
  // 0: on every animation frame of the page. The last argument never returns here: the stack of
  // the caller stays as it is, so what `frame` refers to stays alive.
  emscripten_set_main_loop_arg(OneFrame, loop, 0, 1);
  return 0;
}

#else

int RunFrames(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

#endif

}  // namespace ld::app
