// The share kit: screenshots at the end of the frame; the desktop's share folder.
#include "capture/share_kit.h"

#include "capture/gallery.h"
#include "capture/picture_outfit.h"
#include "capture/png_encode.h"
#include "engine/core/log.h"
#include "engine/engine.h"

namespace ld {
namespace fs = std::filesystem;

void ShareKit::Subscribe(const void* key, Listener listener) {
  for (auto& [k, l] : listeners_)
    if (k == key) {
      l = std::move(listener);
      return;
    }
  listeners_.emplace_back(key, std::move(listener));
}

void ShareKit::Unsubscribe(const void* key) {
  std::erase_if(listeners_, [key](const auto& entry) { return entry.first == key; });
}

void ShareKit::TakeScreenshot() { StartRoutine("screenshot", CaptureAtEndOfFrame()); }

Routine ShareKit::CaptureAtEndOfFrame() {
  co_await WaitEndOfFrame();
  Screenshot shot;
  if (!Engine::Get().backend().CaptureScreen(shot.rgba, shot.width, shot.height)) {
    log::Warn("capture", "no screenshot to share: the screen cannot be read");
    co_return;
  }
  last_ = std::move(shot);
  // A listener may unsubscribe itself while it is told.
  auto listeners = listeners_;
  for (auto& [key, listener] : listeners)
    if (listener) listener(last_);
}

fs::path ShareKit::ShareScreenshotWithText(const std::string& text, const std::string& outfit) {
  std::vector<uint8_t> png;
  if (!EncodePng(last_.rgba, last_.width, last_.height, png)) {
    log::Warn("capture", "nothing to share: no screenshot");
    return {};
  }
  if (!outfit.empty() && !AddOutfitToPng(png, outfit)) log::Warn("capture", "the shared picture goes without its outfit");
  auto& engine = Engine::Get();
  const std::string name = FormatDateTime(engine.system().LocalTime(), "yyyyMMddHHmmss");
  const std::vector<uint8_t> text_bytes(text.begin(), text.end());
  const fs::path picture = Media().SaveToGallery(png, kShareFolder, name, ".png");
  // The text goes beside the picture under the picture's own name (which may carry a "-1").
  if (picture.empty() || Media().SaveToGallery(text_bytes, kShareFolder, picture.stem().string(), ".txt").empty())
    return {};
  const fs::path folder = picture.parent_path();
  engine.system().OpenFolder(folder.string());
  return folder;
}

}  // namespace ld
