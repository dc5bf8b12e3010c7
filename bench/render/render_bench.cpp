// A busy frame: 1,600 sprites of 128 x 128 px over 8 textures and 60 text labels. Our frame
// (engine update, scene walk, batching, submission, present) against a bare loop that submits the
// very same quads with SDL_RenderGeometry, one call per texture batch, in the same run and window.
//
// Without a display the window is SDL's dummy driver with the software renderer; under a display
// (or Xvfb) the renderer SDL picks. The window is small (180 x 320) so that the measure is the
// submission, not the pixel fill both sides share.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/median.h"
#include "bench/support/sdl_window.h"
#include "bench/support/temp_folder.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/ui/cached_layer.h"
#include "engine/ui/image.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "scenes/game_scene.h"
#include "bench/support/game_screen.h"
#include "catalogue/category.h"
#include "game/game_controller.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

constexpr int kSprites = 1600, kTextures = 8, kLabels = 60;

class Frame {
 public:
  Frame() {
    ld::log::SetEcho(false);
    fs::create_directories(dir_.path() / "content" / "Bench");
    for (int t = 0; t < kTextures; ++t) {
      std::vector<uint8_t> px(128 * 128 * 4);
      for (int i = 0; i < 128 * 128; ++i) {
        const int x = i % 128, y = i / 128;
        const bool inside = (x - 64) * (x - 64) + (y - 64) * (y - 64) < 60 * 60;  // a disc, soft edges
        px[i * 4 + 0] = static_cast<uint8_t>(40 * t), px[i * 4 + 1] = static_cast<uint8_t>(x * 2);
        px[i * 4 + 2] = static_cast<uint8_t>(y * 2), px[i * 4 + 3] = inside ? 255 : 0;
      }
      ld::SdlBackend::SavePng(dir_.path() / "content" / "Bench" / ("S" + std::to_string(t) + ".png"), px, 128, 128);
    }
    backend = std::make_unique<ld::SdlBackend>(ld::bench::UnthrottledWindow(180, 320));
    engine = std::make_unique<ld::Engine>(*backend, dir_.path() / "content", dir_.path() / "prefs.sqlite3");
    ld::Scene& scene = engine->scenes().active();
    for (int i = 0; i < kSprites; ++i) {
      ld::GameObject& obj = scene.CreateObject("sprite" + std::to_string(i));
      obj.SetLocalPosition(static_cast<float>((i * 37) % 680 - 340), static_cast<float>((i * 53) % 1240 - 620));
      obj.SetSize({64, 64});
      auto& img = obj.AddComponent<ld::Image>();
      img.sprite = engine->resources().LoadSprite("Bench/S" + std::to_string(i % kTextures));
      img.color = {1, 1, 1, 0.9f};
    }
    for (int i = 0; i < kLabels; ++i) {
      ld::GameObject& obj = scene.CreateObject("label" + std::to_string(i));
      obj.SetLocalPosition(static_cast<float>((i % 3) * 230 - 230), static_cast<float>((i / 3) * 60 - 600));
      obj.SetSize({220, 50});
      obj.AddComponent<ld::Text>().SetText("Label " + std::to_string(i) + " Ää 한글");
    }
    engine->Step();
  }
  ~Frame() {
    engine.reset();
    backend.reset();
  }
  std::unique_ptr<ld::SdlBackend> backend;
  std::unique_ptr<ld::Engine> engine;

 private:
  ld::bench::TempFolder dir_{"render-bench"};
};

Frame& TheFrame() {
  static Frame f;
  return f;
}

void BM_EngineFrame(benchmark::State& state) {
  Frame& f = TheFrame();
  const int64_t raster_before = f.backend->stats().textRasterizations;
  for (auto _ : state) f.engine->Step();
  state.counters["draw_calls"] = f.backend->stats().drawCalls;
  state.counters["quads"] = f.backend->stats().quads;
  state.counters["text_rasterizations"] = static_cast<double>(f.backend->stats().textRasterizations - raster_before);
  state.SetLabel(f.backend->rendererName());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

// The submissions of one frame of ours, for the bare loop to draw again.
std::shared_ptr<const ld::DrawRecord> RecordFrame(Frame& f) {
  f.backend->RecordDraws(true);
  f.engine->Step();
  std::shared_ptr<const ld::DrawRecord> record = f.backend->lastDraws();
  f.backend->RecordDraws(false);
  return record;
}

void BM_BareFrame(benchmark::State& state) {
  Frame& f = TheFrame();
  std::shared_ptr<const ld::DrawRecord> record = RecordFrame(f);
  f.engine->Step();  // shows the recorded frame, so the loop starts on a clean back buffer
  for (auto _ : state) f.backend->DrawBare(*record);
  state.SetLabel(f.backend->rendererName());
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond);

using ld::bench::Median;

// Our frame and the bare frame alternated in one loop, each shown before the clock stops (the
// software renderer draws at the present): each iteration times one of each, and the
// ratio reported is the median of the per-pair ratios, so a slow moment of the machine touches
// one pair, not the figure.
void BM_EngineOverBareFrame(benchmark::State& state) {
  Frame& f = TheFrame();
  std::shared_ptr<const ld::DrawRecord> record = RecordFrame(f);
  std::vector<double> ratios, ours, bare;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    f.engine->Step();
    f.backend->ShowFrame();
    const auto t1 = Clock::now();
    f.backend->DrawBare(*record);
    const auto t2 = Clock::now();
    const double a = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double b = std::chrono::duration<double, std::milli>(t2 - t1).count();
    ours.push_back(a);
    bare.push_back(b);
    ratios.push_back(a / b);
  }
  state.counters["ours_ms"] = Median(ours);
  state.counters["bare_ms"] = Median(bare);
  state.counters["ratio"] = Median(ratios);
  state.SetLabel(f.backend->rendererName());
}
BENCHMARK(BM_EngineOverBareFrame)->Unit(benchmark::kMillisecond);

using ld::bench::Percentile;

// The real game screen drawn by the SDL backend in a window of Arg 0 x Arg 1 points: what a frame
// of the game costs at rest, its spread, and how many textures it sends to the renderer.
void BM_GameScreenFrame(benchmark::State& state) {
  ld::log::SetEcho(false);
  const ld::bench::TempFolder dir("render-bench");
  {
    ld::SdlBackend backend(
        ld::bench::UnthrottledWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    ld::Engine engine(backend, LD_BENCH_CONTENT_DIR, dir.path() / "prefs.sqlite3");
    engine.prefs().SetBool("Tutorial", false);
    ld::RegisterGameScene(engine.scenes());
    engine.scenes().LoadSceneNow("04.Game");
    for (int i = 0; i < 30; ++i) engine.Step();
    const int64_t raster_before = backend.stats().textRasterizations;
    const int64_t uploads_before = backend.stats().textureUploads;
    std::vector<double> frames;
    for (auto _ : state) {
      const auto t0 = Clock::now();
      engine.Step();
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double n = static_cast<double>(std::max<size_t>(1, frames.size()));
    state.counters["median_ms"] = Median(frames);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["max_ms"] = Percentile(frames, 1.0);
    state.counters["draw_calls"] = backend.stats().drawCalls;
    state.counters["quads"] = backend.stats().quads;
    state.counters["uploads_per_frame"] = static_cast<double>(backend.stats().textureUploads - uploads_before) / n;
    state.counters["text_rasterizations"] = static_cast<double>(backend.stats().textRasterizations - raster_before);
    state.SetLabel(backend.rendererName());
  }
}
BENCHMARK(BM_GameScreenFrame)->Args({540, 960})->Args({720, 1280})->Args({1440, 2560})->Unit(benchmark::kMillisecond);

// The game screen in a 720 x 1280 window of the SDL backend (software renderer without a
// display), opened and settled.
struct DrawnGameScreen {
  DrawnGameScreen() : backend(ld::bench::UnthrottledWindow(720, 1280)) {
    ld::log::SetEcho(false);
    engine = std::make_unique<ld::Engine>(backend, LD_BENCH_CONTENT_DIR, dir.path() / "prefs.sqlite3");
    gc = ld::bench::OpenGameScreen(*engine);
    if (!gc) std::abort();
    for (int i = 0; i < 30; ++i) engine->Step();
    engine->resources().FinishDecoding();
  }
  ~DrawnGameScreen() { engine.reset(); }
  // One frame, shown before the clock stops; milliseconds.
  double Frame() {
    const auto t0 = Clock::now();
    engine->Step();
    backend.ShowFrame();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  int ItemCount(int c) const { return static_cast<int>(gc->LD_Data[static_cast<size_t>(c)]->Llist.size()); }

  const ld::bench::TempFolder dir{"render-bench"};
  ld::SdlBackend backend;
  std::unique_ptr<ld::Engine> engine;
  ld::GameController* gc = nullptr;
};

void ReportSpread(benchmark::State& state, const std::string& name, const std::vector<double>& ms) {
  state.counters[name + "_median_ms"] = Median(ms);
  state.counters[name + "_p99_ms"] = Percentile(ms, 0.99);
  state.counters[name + "_max_ms"] = Percentile(ms, 1.0);
}

// A child dressing at a child's pace with the real renderer: every item of categories 0 to 17
// tapped in turn, each tap followed by the frame that shows it and, after the pause in which the
// child reaches for the next button (the decoder finishes then), one more frame (the rest of an
// animation's pictures arrive in it). Reported: every frame drawn, the tap's own work, the tap
// with its frame, and how many taps decoded a picture on the game's thread (art the work ahead
// had not reached, or had let go). Arg 0: 1 with the character's cached layer on, 0 with it off.
void BM_DressingFrames(benchmark::State& state) {
  DrawnGameScreen s;
  if (auto* layer = s.gc->GO_GameObjects->GetComponent<ld::CachedLayer>()) layer->SetEnabled(state.range(0) != 0);
  std::vector<double> frames, taps, tap_frames;
  const int64_t uploads_before = s.backend.stats().textureUploads;
  int taps_decoding = 0;
  for (auto _ : state) {
    for (int c = 0; c < ld::kSingleSlotCount; ++c) {
      s.gc->OnClickCategory(c);
      frames.push_back(s.Frame());
      for (int i = 0; i < s.ItemCount(c); ++i) {
        const int64_t decoded = s.backend.stats().picturesDecodedHere;
        const auto t0 = Clock::now();
        s.gc->OnClickItem(i);
        const double tap = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        taps_decoding += s.backend.stats().picturesDecodedHere != decoded ? 1 : 0;
        const double frame = s.Frame();
        taps.push_back(tap);
        frames.push_back(frame);
        tap_frames.push_back(tap + frame);
        s.engine->resources().FinishDecoding();
        frames.push_back(s.Frame());
      }
    }
  }
  ReportSpread(state, "frame", frames);
  ReportSpread(state, "tap", taps);
  ReportSpread(state, "tap_and_frame", tap_frames);
  state.counters["taps"] = static_cast<double>(taps.size());
  state.counters["taps_decoding_here"] = taps_decoding;
  state.counters["uploads_per_tap"] =
      static_cast<double>(s.backend.stats().textureUploads - uploads_before) / static_cast<double>(std::max<size_t>(1, taps.size()));
  state.SetLabel(s.backend.rendererName());
}
BENCHMARK(BM_DressingFrames)->ArgName("cached")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// A full outfit: 300 items of every multi kind (decorations, wings, pets, speech bubbles,
// letters: 1,500, of which about 100 animate) on the screen, then frames of it. Arg 1: 0 at
// rest, 1 with one item in the middle of the drawing order (decoration 150, with about 770
// commands under it and 750 over it) moved every frame as a drag moves it. Arg 2: 1 with the
// character's cached layer on, 0 with it off (every item drawn one by one, as before the layer
// existed). Arg 3: 1 with game time held (as while a window is open), so nothing animates. The
// settling frames come first: after a change the layer draws what changed on its own for
// LayerPlanner::settleFrames frames and a run gets its picture a few frames after it settled;
// first_move_ms is the worst of the first frames of a move (the runs around the moving item are
// drawn one by one, then into their pictures).
void BM_FullOutfitFrame(benchmark::State& state) {
  DrawnGameScreen s;
  const int per_kind = static_cast<int>(state.range(0));
  const bool drag = state.range(1) != 0, cached = state.range(2) != 0;
  if (state.range(3) != 0) s.engine->time().timeScale = 0;
  for (int c = ld::category::Decorations; c <= ld::category::Letters; ++c) {
    s.gc->OnClickCategory(c);
    const int n = s.ItemCount(c);
    for (int k = 0; k < per_kind; ++k) s.gc->OnClickMultiItems(k % n);
    s.engine->Step();
  }
  if (auto* layer = s.gc->GO_GameObjects->GetComponent<ld::CachedLayer>()) layer->SetEnabled(cached);
  s.engine->resources().FinishDecoding();
  for (int i = 0; i < 40; ++i) s.engine->Step();
  ld::GameObject* held = drag ? s.gc->L_EtcFront[static_cast<size_t>(per_kind / 2)].get() : nullptr;
  const ld::Vec3 home = held ? held->localPosition() : ld::Vec3{};
  int64_t step = 0;
  auto move = [&] {
    if (!held) return;
    ++step;
    const double a = static_cast<double>(step) * 0.05;
    held->SetLocalPosition({home.x + static_cast<float>(120 * std::cos(a)), home.y + static_cast<float>(120 * std::sin(a)), home.z});
  };
  double first_move = 0;
  if (held)
    for (int i = 0; i < 6; ++i) {
      move();
      first_move = std::max(first_move, s.Frame());
    }
  const int64_t redrawn_before = s.backend.stats().keptPicturesDrawn;
  std::vector<double> frames;
  for (auto _ : state) {
    move();
    frames.push_back(s.Frame());
  }
  ReportSpread(state, "frame", frames);
  if (held) state.counters["first_move_ms"] = first_move;
  state.counters["draw_calls"] = s.backend.stats().drawCalls;
  state.counters["quads"] = s.backend.stats().quads;
  state.counters["kept_shown"] = s.backend.stats().keptPicturesShown;
  state.counters["kept_redrawn"] = static_cast<double>(s.backend.stats().keptPicturesDrawn - redrawn_before);
  // LD_BENCH_SHOTS=folder: one more frame as a picture, read back as drawn, to look at.
  if (const char* shots = std::getenv("LD_BENCH_SHOTS")) {
    move();
    s.engine->Step();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (s.backend.CaptureFrame(rgba, w, h))
      ld::SdlBackend::SavePng(fs::path(shots) / ("full_outfit_drag" + std::to_string(drag) + "_cached" + std::to_string(cached) +
                                                 "_held" + std::to_string(state.range(3)) + "_" + s.backend.rendererName() + ".png"),
                              rgba, w, h);
  }
  state.SetLabel(s.backend.rendererName());
}
BENCHMARK(BM_FullOutfitFrame)
    ->ArgNames({"per_kind", "drag", "cached", "held"})
    ->Args({300, 0, 1, 0})
    ->Args({300, 1, 1, 0})
    ->Args({300, 0, 0, 0})
    ->Args({300, 1, 0, 0})
    ->Args({300, 0, 1, 1})
    ->Args({300, 1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

}  // namespace
