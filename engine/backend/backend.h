// The boundary between the engine and a platform: window and drawing, input, audio, files to
// textures and clips, and system services. The SDL backend runs the game; the headless backend
// runs tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/draw/draw_list.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/system/system.h"

namespace ld {

class Engine;

class Backend : public ResourceLoader {
 public:
  virtual SystemServices& system() = 0;
  virtual AudioBackend& audio() = 0;
  // Gathers the input of the frame about to run into `input` (cleared by the engine before) and
  // returns the frame's length in seconds.
  virtual double BeginFrame(Input& input) = 0;
  // Draws the finished frame: the commands the engine built from its scenes, in order.
  virtual void Present(Engine& engine, const DrawList& frame) = 0;
  // The user asked to close the program (window closed, quit called).
  virtual bool QuitRequested() const = 0;
  // Reads the game screen of the frame drawn last (8-bit RGBA rows, top row first, opaque).
  // false when the platform cannot read its screen back or nothing has been drawn yet.
  virtual bool CaptureScreen(std::vector<uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) { return false; }
};

}  // namespace ld
