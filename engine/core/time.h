// The one clock of the game. Game code reads time only from here, so that tests can step frames
// deterministically and a recorded session replays exactly.
#pragma once

#include <cstdint>

namespace ld {

struct FrameTime {
  // Multiplies the scaled frame time; 0 pauses everything that runs on scaled time.
  float timeScale = 1;
  // Length of the current frame in seconds, scaled and unscaled.
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  // Seconds since start, scaled and unscaled.
  double time = 0;
  double unscaledTime = 0;
  // Frames completed before the current one (0 during the first frame).
  int64_t frameCount = 0;
  // A frame longer than this counts as this long, so a stall does not jump animations.
  float maximumDeltaTime = 1.f / 3;

  // Begins a frame that lasted `seconds` of wall time, `idle` of them asleep while nothing had
  // to be done. The sleep counts whole (timers must not fall behind while the game sleeps);
  // the rest is cut to maximumDeltaTime.
  void BeginFrame(double seconds, double idle = 0) {
    if (idle < 0 || idle > seconds) idle = idle < 0 ? 0 : seconds;
    float dt = static_cast<float>(seconds - idle);
    if (dt > maximumDeltaTime) dt = maximumDeltaTime;
    if (dt < 0) dt = 0;
    dt += static_cast<float>(idle);
    unscaledDeltaTime = dt;
    deltaTime = dt * timeScale;
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
  }
  void EndFrame() { ++frameCount; }
};

}  // namespace ld
