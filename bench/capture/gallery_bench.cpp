// The gallery of full-screen mode opened on a child's 500 pictures, on the real game screen
// drawn by the SDL backend (720 x 1280 canvas): from the tap on the gallery button until the
// first page shows all six small pictures on a drawn frame.
//   - warm: the game started again after the gallery was opened once (a new screen, a new
//     window and worker; the small pictures are in the disk cache);
//   - cold: the very first time (the cache emptied), every small picture made from its PNG.
// The 500 pictures are what the game writes: the screen read back, encoded by the game's PNG
// encoder with the outfit chunk, each its own file with its own time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/game_screen.h"
#include "bench/support/sdl_window.h"
#include "bench/support/temp_folder.h"
#include "capture/gallery.h"
#include "capture/gallery_window.h"
#include "capture/picture_outfit.h"
#include "capture/png_encode.h"
#include "capture/thumbnails.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPictures = 500;

class GalleryScreen {
 public:
  GalleryScreen() {
    ld::log::SetEcho(false);
    setenv("HOME", dir_.path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CACHE_HOME");
    backend = std::make_unique<ld::SdlBackend>(ld::bench::UnthrottledWindow(720, 1280));
    engine = std::make_unique<ld::Engine>(*backend, LD_BENCH_CONTENT_DIR, dir_.path() / "prefs.sqlite3");
    Restart();
    // One picture of the screen as the game writes it, then 500 files of it, a minute apart.
    for (int i = 0; i < 10; ++i) engine->Step();
    std::vector<uint8_t> rgba, png;
    int w = 0, h = 0;
    if (!backend->CaptureScreen(rgba, w, h) || !ld::EncodePng(rgba, w, h, png)) std::abort();
    ld::AddOutfitToPng(png, gc->OutfitText(true));
    const fs::path folder = ld::UserPicturesDir() / ld::kPictureFolder;
    fs::create_directories(folder);
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < kPictures; ++i) {
      const fs::path file = folder / ("2024" + std::to_string(100000000 + i) + ".png");
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
      fs::last_write_time(file, now - std::chrono::minutes(i));
    }
    pictureBytes = png.size();
  }
  ~GalleryScreen() {
    engine->scenes().LoadSceneNow("04.Game");  // the old screen's worker stops with it
    engine.reset();
    backend.reset();
  }
  // The game screen built anew and in full-screen mode.
  void Restart() {
    gc = ld::bench::OpenGameScreen(*engine);
    gc->OnClickFullScreen();
    for (int i = 0; i < 30; ++i) engine->Step();
  }
  ld::GalleryController& Gallery() { return *dynamic_cast<ld::GalleryController*>(gc->GL_Controller.get()); }
  bool FirstPageShown() {
    for (auto& img : Gallery().Img_Thumbs)
      if (!img || !img->sprite) return false;
    return true;
  }
  // Taps the gallery button and runs frames until the first page is whole; the frames run.
  int OpenGallery() {
    gc->OnClickGallery();
    int frames = 0;
    do {
      engine->Step();
      ++frames;
    } while (!FirstPageShown() && frames < 100000);
    return frames;
  }

  std::unique_ptr<ld::SdlBackend> backend;
  std::unique_ptr<ld::Engine> engine;
  ld::GameController* gc = nullptr;
  size_t pictureBytes = 0;

 private:
  ld::bench::TempFolder dir_{"gallery"};
};

GalleryScreen& Screen() {
  static GalleryScreen s;
  return s;
}

void BM_GalleryFirstPage(benchmark::State& state) {
  GalleryScreen& s = Screen();
  const bool warm = state.range(0) != 0;
  const fs::path cache = ld::ThumbnailCache::DefaultFolder();
  if (warm) {
    s.OpenGallery();  // the first time, which fills the cache
    s.Gallery().FinishLoading();
  }
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!warm) {
      std::error_code ec;
      fs::remove_all(cache, ec);
    }
    s.Restart();
    state.ResumeTiming();
    frames = s.OpenGallery();
  }
  state.SetLabel(warm ? "warm cache" : "cold");
  state.counters["pictures"] = static_cast<double>(s.Gallery().entries().size());
  state.counters["frames"] = frames;
  state.counters["picture_kib"] = static_cast<double>(s.pictureBytes) / 1024.0;
}
BENCHMARK(BM_GalleryFirstPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

}  // namespace
