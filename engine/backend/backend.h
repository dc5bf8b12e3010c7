// The boundary between the engine and a platform: window and drawing, input, audio, files to
// textures and clips, and system services. The SDL backend runs the game; the headless backend
// runs tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/draw/draw_list.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/system/system.h"

namespace ld {

class Engine;

// The game screen as the platform read it back: 4 bytes a pixel in the platform's own order,
// top row first, the alpha byte not necessarily set. Reading it costs the frame little; ToRgba
// (on any thread) makes it the opaque RGBA of Backend::CaptureScreen.
struct ScreenShot {
  enum class Order : unsigned char { Rgba, Bgra };
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  Order order = Order::Rgba;

  void ToRgba() {
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    uint8_t* p = pixels.data();
    for (size_t i = 0; i + 3 < n && i + 3 < pixels.size(); i += 4) {
      if (order == Order::Bgra) std::swap(p[i], p[i + 2]);
      p[i + 3] = 255;
    }
    order = Order::Rgba;
  }
};

class Backend : public ResourceLoader {
 public:
  virtual SystemServices& system() = 0;
  virtual AudioBackend& audio() = 0;
  // Gathers the input of the frame about to run into `input` (cleared by the engine before) and
  // returns the frame's length in seconds.
  virtual double BeginFrame(Input& input) = 0;
  // Draws the finished frame: the commands the engine built from its scenes, in order. With
  // `frame.unchanged` the frame looks exactly like the last one drawn and the backend may leave
  // it undrawn (it draws it all the same when its window needs it: exposed, resized, focus).
  virtual void Present(Engine& engine, const DrawList& frame) = 0;
  // Frames follow the wall clock and may sleep: the engine then marks frames that look like the
  // last one drawn, and lets the next frame wait for WaitForWork. Off (fixed time steps,
  // recordings, replays, a set number of frames), every frame runs and is drawn.
  virtual bool SleepsWhenIdle() const { return false; }
  // Before a frame that has nothing to do for `seconds` of real time (infinity: until something
  // happens), waits that long or until input or a window event arrives; returns the seconds it
  // slept. Only called when SleepsWhenIdle().
  virtual double WaitForWork(double /*seconds*/) { return 0; }
  // The user asked to close the program (window closed, quit called).
  virtual bool QuitRequested() const = 0;
  // Reads the game screen of the frame drawn last (8-bit RGBA rows, top row first, opaque).
  // false when the platform cannot read its screen back or nothing has been drawn yet.
  virtual bool CaptureScreen(std::vector<uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) { return false; }
  // Asks for the game screen of the frame about to be drawn (call before the engine draws it: in
  // an update, or in a routine before it waits for the end of the frame). The platform reads it
  // while it draws that frame, before the overlays, so TakeScreenShot after the frame costs
  // nothing more.
  virtual void RequestScreenShot() {}
  // The game screen of the frame drawn last, as read for RequestScreenShot, else read now.
  // `shot`'s buffer is reused. false as for CaptureScreen.
  virtual bool TakeScreenShot(ScreenShot& shot) {
    shot.order = ScreenShot::Order::Rgba;
    return CaptureScreen(shot.pixels, shot.width, shot.height);
  }
};

}  // namespace ld
