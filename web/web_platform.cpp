#include "web/web_platform.h"

#include <emscripten.h>

// Inline JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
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
Engine* g_platform_engine = nullptr;

}  // namespace

// The page calls this when the content fetched after the start is in: the fonts of the other
// scripts and the colour emoji are there now (the backend looks for its fonts again when told), and
// the pictures of items shown before them.
extern "C" EMSCRIPTEN_KEEPALIVE void ld_web_content_arrived() {
  if (g_platform_engine) {
    g_platform_engine->resources().ContentArrived();
    g_platform_engine->WakeWithin(0);
  }
}

// For the page's own test: sprites and animations shown before their files arrived.
extern "C" EMSCRIPTEN_KEEPALIVE int ld_web_awaiting() {
  return g_platform_engine ? static_cast<int>(g_platform_engine->resources().awaitingCount()) : 0;
}

namespace {
// The files of the packages fetched after the start, relative to the content folder (the page
// lists them): until one is in, a load of it waits for it rather than finding nothing.
void ExpectLaterContent(Resources& resources) {
  static std::set<std::string, std::less<>> later;
  std::ifstream list("/web/arriving.txt");
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) later.insert(line);
  if (later.empty()) return;
  resources.arriving = [&resources](const std::filesystem::path& file) {
    std::error_code ec;
    return later.count(file.lexically_relative(resources.root()).generic_string()) != 0 &&
           !std::filesystem::exists(file, ec);
  };
}
}  // namespace

void InstallPlatform(Engine& engine, SdlBackend& backend) {
  g_platform_engine = &engine;
  InstallProbes(engine, backend);
  ExpectLaterContent(engine.resources());
  SetMediaPlugin(&g_media);
  engine.prefs().SetOnSaved([] { EM_ASM({ if (Module.ldFlushStorage) Module.ldFlushStorage(); }); });
}

}  // namespace ld::web
