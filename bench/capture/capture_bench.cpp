// GIF recording of the real game screen in full-screen mode, drawn by the SDL backend at a
// 720 x 1280 canvas (SDL's dummy driver and software renderer without a display):
//   - the encoding of a whole recording (40 frames: shared palette, remap, GIF writing), which
//     runs on the recorder's worker thread;
//   - the main thread's share of one recorded frame (reading the screen back, scaling);
//   - a frame of the game while a recording runs against one without.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/game_screen.h"
#include "bench/support/sdl_window.h"
#include "bench/support/temp_folder.h"
#include "capture/gif_encode.h"
#include "capture/gif_recorder.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "game/game_controller.h"
#include "scenes/game_scene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class Screen {
 public:
  Screen() {
    ld::log::SetEcho(false);
    setenv("HOME", dir_.path().c_str(), 1);  // the GIFs land in here
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CACHE_HOME");
    backend = std::make_unique<ld::SdlBackend>(ld::bench::UnthrottledWindow(720, 1280));
    engine = std::make_unique<ld::Engine>(*backend, LD_BENCH_CONTENT_DIR, dir_.path() / "prefs.sqlite3");
    gc = ld::bench::OpenGameScreen(*engine);
    gc->OnClickFullScreen();
    for (int i = 0; i < 60; ++i) engine->Step();
  }
  ~Screen() {
    engine.reset();
    backend.reset();
  }
  // 40 frames as the recorder takes them: one every sixth frame of the game. `animated`: the
  // character wears animated eyes, mouth and pets in front of an animated background.
  const std::vector<std::vector<uint8_t>>& Frames(bool animated, int& w, int& h) {
    auto& frames = animated ? animated_ : still_;
    if (frames.empty()) {
      if (animated) DressAnimated();
      for (int i = 0; i < 40; ++i) {
        for (int k = 0; k < 6; ++k) engine->Step();
        std::vector<uint8_t> rgba;
        backend->CaptureScreen(rgba, w_, h_);
        frames.push_back(std::move(rgba));
      }
    }
    w = w_;
    h = h_;
    return frames;
  }
  std::unique_ptr<ld::SdlBackend> backend;
  std::unique_ptr<ld::Engine> engine;
  ld::GameController* gc = nullptr;

 private:
  // The first animated entry (code digit '1' after the number) of category c, or -1.
  int FirstAnimated(int c) const {
    const auto& data = gc->LD_Data[static_cast<size_t>(c)];
    if (!data) return -1;
    for (size_t i = 0; i < data->Llist.size(); ++i) {
      const std::string& code = data->Llist[i].sCode;
      if (code.size() >= 5 && code[0] != '#' && code[4] == '1') return static_cast<int>(i);
    }
    return -1;
  }
  void DressAnimated() {
    gc->OnClickFullScreenCancel();
    for (int i = 0; i < 30; ++i) engine->Step();
    for (int c : {1, 2}) {
      gc->OnClickCategory(c);
      if (int i = FirstAnimated(c); i >= 0) gc->OnClickItem(i);
    }
    gc->OnClickCategory(20);
    for (int k = 0; k < 2; ++k)
      if (int i = FirstAnimated(20); i >= 0) gc->OnClickMultiItems(i);
    gc->OnClickCategory(23);
    if (int i = FirstAnimated(23); i >= 0) gc->OnClickBackground(i);
    gc->OnClickFullScreen();
    for (int i = 0; i < 60; ++i) engine->Step();
  }

  ld::bench::TempFolder dir_{"capture-bench"};
  std::vector<std::vector<uint8_t>> still_, animated_;
  int w_ = 0, h_ = 0;
};

Screen& TheScreen() {
  static Screen s;
  return s;
}

void BM_GifEncode40Frames(benchmark::State& state) {
  Screen& s = TheScreen();
  int w = 0, h = 0;
  const auto& frames = s.Frames(state.range(1) != 0, w, h);
  ld::GifOptions o;
  o.width = w;
  o.height = h;
  o.framesPerSecond = 10;
  o.repeat = 1;
  o.quality = static_cast<int>(state.range(0));
  state.SetLabel(state.range(1) ? "animated" : "still");
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> gif;
    std::string error;
    if (!ld::EncodeGif(frames, o, gif, error)) state.SkipWithError(error.c_str());
    bytes = gif.size();
  }
  state.counters["width"] = w;
  state.counters["height"] = h;
  state.counters["gif_kib"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_GifEncode40Frames)->Args({15, 0})->Args({15, 1})->Args({50, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// The main thread's part of one recorded frame.
void BM_CaptureOneFrame(benchmark::State& state) {
  Screen& s = TheScreen();
  s.engine->Step();
  std::vector<uint8_t> rgba, scaled;
  for (auto _ : state) {
    int w = 0, h = 0;
    s.backend->CaptureScreen(rgba, w, h);
    ld::ScaleRgbaDown(rgba, w, h, scaled, w, h);
    benchmark::DoNotOptimize(scaled.data());
  }
  state.SetLabel(s.backend->rendererName());
}
BENCHMARK(BM_CaptureOneFrame)->Unit(benchmark::kMillisecond);

// Frames of the full-screen game while the GIF recorder records (restarted whenever its buffer is
// full, so every measured frame is a recording one) and, with Arg 0, without a recording.
void BM_FrameWhileRecording(benchmark::State& state) {
  Screen& s = TheScreen();
  auto* recorder = s.gc->GetComponent<ld::GifRecorder>();
  const bool record = state.range(0) != 0;
  recorder->Setup({true, 720, 1280, 4, 10, 1, 15});
  double worst = 0;
  for (auto _ : state) {
    if (record && !recorder->recording()) recorder->Record([] {}, {});
    const auto start = Clock::now();
    s.engine->Step();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  recorder->FlushMemory();
  state.counters["worst_ms"] = worst;
  state.SetLabel(s.backend->rendererName());
}
BENCHMARK(BM_FrameWhileRecording)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
