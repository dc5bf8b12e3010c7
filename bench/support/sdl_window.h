// The window a benchmark on the SDL backend draws in: fixed timestep, no vsync, no frame pacing,
// so a frame costs what it costs. Without a display SDL's dummy driver draws offscreen.
#pragma once

#include <cstdlib>

#include "engine/backend/sdl/sdl_backend.h"

namespace ld::bench {

inline SdlOptions UnthrottledWindow(int width, int height) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return SdlOptions::Unpaced(width, height);
}

}  // namespace ld::bench
