#include "web/web_platform.h"

#include <emscripten.h>

// Inline JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "capture/gallery.h"
#include "capture/share_kit.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"

namespace ld::web {
namespace {

// The file stays in the page's memory (the game's own gallery reads it there) and the page offers
// it to the player: a download, or the share sheet where the browser has one for files.
class BrowserMediaPlugin final : public DesktopMediaPlugin {
 public:
  std::filesystem::path SaveToGallery(const std::vector<uint8_t>& bytes, const std::string& folder,
                                      const std::string& name, const std::string& extension) override {
    std::filesystem::path written = DesktopMediaPlugin::SaveToGallery(bytes, folder, name, extension);
    if (!written.empty()) Offer(written, bytes, folder == kShareFolder);
    return written;
  }
  void WroteItself(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) override {
    Offer(file, bytes, false);
  }

 private:
  static void Offer(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, bool share) {
    const std::string file_name = file.filename().string();
    // clang-format off
    EM_ASM({
      if (Module.ldOfferFile) Module.ldOfferFile(UTF8ToString($0), HEAPU8.slice($1, $1 + $2), $3);
    }, file_name.c_str(), bytes.data(), bytes.size(), share);
    // clang-format on
  }
};

BrowserMediaPlugin g_media;
SdlBackend* g_backend = nullptr;

}  // namespace

// The page calls this when the content fetched after the start is in: the fonts of the other
// scripts and the colour emoji are there now.
extern "C" EMSCRIPTEN_KEEPALIVE void ld_web_content_arrived() {
  if (g_backend) g_backend->RefreshFonts();
}

void InstallPlatform(Engine& engine, SdlBackend& backend) {
  g_backend = &backend;
  InstallProbes(engine, backend);
  SetMediaPlugin(&g_media);
  engine.prefs().SetOnSaved([] { EM_ASM({ if (Module.ldFlushStorage) Module.ldFlushStorage(); }); });
}

}  // namespace ld::web
