// The share kit: takes a screenshot of the screen and offers it with a text. Listeners of the
// screenshot-taken notification hear of each screenshot (on the main thread, at the end of the
// frame it was drawn in). On the desktop, "sharing" stores the screenshot and the text in the
// share folder of the user's pictures folder and opens that folder in the file manager, from
// where the player can post it; a phone build would open its share sheet instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace ld {

inline constexpr const char* kShareFolder = "LumeoDiru/Share";

struct Screenshot {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
};

class ShareKit : public Component {
 public:
  using Listener = std::function<void(const Screenshot&)>;
  // Subscribing again under the same key replaces the listener.
  void Subscribe(const void* key, Listener listener);
  void Unsubscribe(const void* key);
  size_t listenerCount() const { return listeners_.size(); }

  // Reads the screen at the end of this frame and tells the listeners. Nothing happens when the
  // screen cannot be read.
  void TakeScreenshot();
  // Offers the last screenshot with `text`, carrying `outfit` (capture/picture_outfit.h; empty:
  // none). Returns the folder it was put in (empty: failed).
  std::filesystem::path ShareScreenshotWithText(const std::string& text, const std::string& outfit = {});

  const Screenshot& lastScreenshot() const { return last_; }

 private:
  Routine CaptureAtEndOfFrame();
  std::vector<std::pair<const void*, Listener>> listeners_;
  Screenshot last_;
};

}  // namespace ld
