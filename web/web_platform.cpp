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
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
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
Engine* g_engine = nullptr;
SdlBackend* g_backend = nullptr;

// The `index`-th shown object called `name`, depth first, the persistent objects (windows) first.
GameObject* NthShown(GameObject& o, std::string_view name, int& index) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name && index-- == 0) return &o;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* found = NthShown(*o.child(i), name, index)) return found;
  return nullptr;
}

}  // namespace

// For the page's own test: where an object is on the page, so that it can be tapped as a player
// would. "x,y" in CSS pixels of the canvas, or an empty text when no such object is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ld_web_where(const char* name, int index) {
  static std::string out;
  out.clear();
  if (!g_engine || !g_backend) return out.c_str();
  for (Scene* scene : {&g_engine->scenes().persistent(), &g_engine->scenes().active()}) {
    for (size_t i = 0; i < scene->rootCount(); ++i) {
      if (GameObject* o = NthShown(*scene->root(i), name, index)) {
        const Vec2 p = g_backend->CanvasToWindow(o->WorldPosition());
        out = std::to_string(p.x) + "," + std::to_string(p.y);
        return out.c_str();
      }
    }
  }
  return out.c_str();
}

// The page calls this when the content fetched after the start is in: the fonts of the other
// scripts and the colour emoji are there now.
extern "C" EMSCRIPTEN_KEEPALIVE void ld_web_content_arrived() {
  if (g_backend) g_backend->RefreshFonts();
}

void InstallPlatform(Engine& engine, SdlBackend& backend) {
  g_engine = &engine;
  g_backend = &backend;
  SetMediaPlugin(&g_media);
  engine.prefs().SetOnSaved([] { EM_ASM({ if (Module.ldFlushStorage) Module.ldFlushStorage(); }); });
}

}  // namespace ld::web
