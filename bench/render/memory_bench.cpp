// Memory of the game after a child has tried everything: the real game screen drawn by the SDL
// backend (the software renderer on SDL's dummy driver without a display) in a window of Arg 0 x
// Arg 1 points, a frame drawn after every tap. Every item of every tab is worn in turn (multi
// items placed, backgrounds shown), each hair in every hair colour and every skin colour once.
//
// Reported: the peak and final resident memory of the process (sampled after every frame), the
// peak of the unused pictures the resource cache keeps (checked at the same moments,
// against its budget, with the mean time one count takes), and what the allocator holds in use
// and keeps free at the end.
#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/support/game_screen.h"
#include "bench/support/sdl_window.h"
#include "bench/support/temp_folder.h"
#include "catalogue/category.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "game/game_controller.h"

namespace {

// The resident memory of this process in MB, from /proc (0 where there is none).
double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

constexpr double kMb = 1024.0 * 1024.0;

class Watch {
 public:
  Watch(ld::Engine& engine) : engine_(engine) {}
  void Look() {
    peak_rss_ = std::max(peak_rss_, ResidentMb());
    const auto t0 = std::chrono::steady_clock::now();
    const size_t unused = engine_.resources().unusedPictureBytes();
    count_ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    peak_unused_ = std::max(peak_unused_, static_cast<double>(unused) / kMb);
    ++looks_;
  }
  void Frame() {
    engine_.Step();
    ++frames_;
    Look();
  }
  double peakRss() const { return peak_rss_; }
  double peakUnused() const { return peak_unused_; }
  int frames() const { return frames_; }
  // The mean time of one count of the unused pictures (the resource cache counts once a frame).
  double countMicros() const { return looks_ ? count_ms_ * 1000 / looks_ : 0; }

 private:
  ld::Engine& engine_;
  double peak_rss_ = 0, peak_unused_ = 0, count_ms_ = 0;
  int frames_ = 0, looks_ = 0;
};

void BM_WearEverythingMemory(benchmark::State& state) {
  ld::log::SetEcho(false);
  const ld::bench::TempFolder dir("memory-bench");
  for (auto _ : state) {
    ld::SdlBackend backend(
        ld::bench::UnthrottledWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    ld::Engine engine(backend, LD_BENCH_CONTENT_DIR, dir.path() / "prefs.sqlite3");
    ld::GameController* gc = ld::bench::OpenGameScreen(engine);
    if (!gc) {
      state.SkipWithError("no game screen");
      return;
    }
    Watch watch(engine);
    const double start_rss = ResidentMb();
    auto tap = [&](auto&& fn) {
      fn();
      watch.Frame();
    };
    int taps = 0;
    for (int c = 0; c < ld::kTabCategoryCount; ++c) {
      tap([&] { gc->OnClickCategory(c); });
      const int n = static_cast<int>(gc->LD_Data[static_cast<size_t>(c)]->Llist.size());
      const ld::CategoryInfo& info = ld::Category(c);
      const int hair_colours =
          static_cast<int>(gc->LD_Data[static_cast<size_t>(ld::category::HairColors)]->Llist.size());
      for (int i = 0; i < n; ++i, ++taps) {
        switch (info.tap) {
          case ld::TapAction::Item: tap([&] { gc->OnClickItem(i); }); break;
          case ld::TapAction::MultiItems: tap([&] { gc->OnClickMultiItems(i); }); break;
          case ld::TapAction::Background: tap([&] { gc->OnClickBackground(i); }); break;
          case ld::TapAction::ColorItem: tap([&] { gc->OnClickColorItem(i); }); break;
        }
        if (info.color == ld::ColorOffer::Hair)
          for (int k = 1; k < hair_colours; ++k, ++taps) tap([&] { gc->OnClickColorItem(k); });
      }
      if (c == ld::category::Eyebrows) {
        const int skins = static_cast<int>(gc->LD_Data[static_cast<size_t>(ld::category::SkinColors)]->Llist.size());
        for (int k = 0; k < skins; ++k, ++taps) tap([&] { gc->OnClickColorItem(k); });
      }
    }
    // The background decoder's last pictures, and a few frames at rest.
    engine.resources().FinishDecoding();
    for (int i = 0; i < 30; ++i) watch.Frame();
    state.counters["start_rss_mb"] = start_rss;
    state.counters["peak_rss_mb"] = watch.peakRss();
    state.counters["final_rss_mb"] = ResidentMb();
    state.counters["unused_peak_mb"] = watch.peakUnused();
    state.counters["unused_budget_mb"] = static_cast<double>(engine.resources().unusedPictureBudget) / kMb;
    state.counters["unused_count_us"] = watch.countMicros();
    state.counters["taps"] = taps;
    state.counters["frames"] = watch.frames();
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    state.counters["heap_in_use_mb"] = static_cast<double>(m.uordblks + m.hblkhd) / kMb;
    state.counters["heap_kept_free_mb"] = static_cast<double>(m.fordblks) / kMb;
#endif
    state.SetLabel(backend.rendererName());
  }
}
BENCHMARK(BM_WearEverythingMemory)
    ->Args({540, 960})
    ->Args({720, 1280})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
