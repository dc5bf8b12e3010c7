// GIF recording of the real game screen in full-screen mode, drawn by the SDL backend at a
// 720 x 1280 canvas (SDL's dummy driver and software renderer without a display):
//   - the encoding of a whole recording (40 frames: shared palette, remap, GIF writing), which
//     runs on the recorder's worker thread;
//   - the main thread's share of one recorded frame (reading the screen back, scaling);
//   - the encoder against ffmpeg on the same frames;
//   - every frame of the game from the GIF or picture button to the message, through the real
//     recorder, encoders and files;
//   - the PNG settings of a picture.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/game_screen.h"
#include "bench/support/median.h"
#include "bench/support/sdl_window.h"
#include "bench/support/temp_folder.h"
#include "capture/gif_encode.h"
#include "capture/gif_recorder.h"
#include "capture/png_encode.h"
#include "messages/info_controller.h"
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
  // Puts the animated outfit on (once).
  void Dress() {
    if (dressed_) return;
    dressed_ = true;
    DressAnimated();
  }
  const std::vector<std::vector<uint8_t>>& Frames(bool animated, int& w, int& h) {
    auto& frames = animated ? animated_ : still_;
    if (frames.empty()) {
      if (animated) Dress();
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
  bool dressed_ = false;
};

double TimedStep(ld::Engine& engine) {
  const auto start = Clock::now();
  engine.Step();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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

// ---------------------------------------------------------------------------------------------
// Against ffmpeg: palettegen + paletteuse with their default settings, run on the very same 40
// frames (handed over as raw RGBA in memory-backed storage), alternating with our encoder in one
// loop. Reported: the median of the per-pair time ratios, the file sizes and their ratio, and the
// SSIM of each file against the frames (ffmpeg's ssim filter for both).

std::string Shell(const std::string& command, int& status) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    status = pclose(p);
  } else {
    status = -1;
  }
  return out;
}

bool HaveFfmpeg() {
  int status = 0;
  Shell("ffmpeg -hide_banner -version >/dev/null 2>&1", status);
  return status == 0;
}

std::string VideoArgs(int w, int h) {
  return "-f rawvideo -pix_fmt rgba -video_size " + std::to_string(w) + "x" + std::to_string(h) + " -framerate 10";
}

// The mean SSIM ("All") of the GIF's frames against the raw ones, or -1.
double SsimOf(const fs::path& gif, const fs::path& raw, int w, int h) {
  int status = 0;
  const std::string out = Shell("ffmpeg -hide_banner -nostdin -i '" + gif.string() + "' " + VideoArgs(w, h) + " -i '" +
                                    raw.string() + "' -lavfi '[0:v]format=rgb24[a];[1:v]format=rgb24[b];[a][b]ssim' -f null - 2>&1",
                                status);
  const size_t at = out.rfind("All:");
  return status == 0 && at != std::string::npos ? std::atof(out.c_str() + at + 4) : -1;
}

void BM_GifEncodeAgainstFfmpeg(benchmark::State& state) {
  if (!HaveFfmpeg()) {
    state.SkipWithError("ffmpeg is not installed (scripts/setup --bench)");
    return;
  }
  Screen& s = TheScreen();
  int w = 0, h = 0;
  const auto& frames = s.Frames(true, w, h);
  ld::bench::TempFolder dir("gif-ffmpeg");
  const fs::path shm = fs::exists("/dev/shm") ? fs::path("/dev/shm") : dir.path();
  const fs::path raw = shm / ("ld-gif-frames-" + std::to_string(getpid()) + ".rgba");
  {
    std::ofstream out(raw, std::ios::binary);
    for (const auto& f : frames) out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  }
  const fs::path ours_file = dir.path() / "ours.gif", theirs_file = dir.path() / "ffmpeg.gif";
  const std::string ffmpeg = "ffmpeg -hide_banner -nostdin -loglevel error -y " + VideoArgs(w, h) + " -i '" + raw.string() +
                             "' -filter_complex '[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse' '" +
                             theirs_file.string() + "'";
  ld::GifOptions o;
  o.width = w;
  o.height = h;
  o.quality = static_cast<int>(state.range(0));
  std::vector<double> ratios, ours_ms, theirs_ms;
  std::vector<uint8_t> gif;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::string error;
    if (!ld::EncodeGif(frames, o, gif, error)) state.SkipWithError(error.c_str());
    auto t1 = Clock::now();
    int status = 0;
    Shell(ffmpeg, status);
    auto t2 = Clock::now();
    if (status != 0) state.SkipWithError("ffmpeg failed");
    ours_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    theirs_ms.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    ratios.push_back(ours_ms.back() / theirs_ms.back());
  }
  {
    std::ofstream out(ours_file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
  }
  if (const char* keep = std::getenv("LD_BENCH_KEEP_GIFS")) {
    std::error_code ec;
    fs::copy_file(ours_file, fs::path(keep) / "ours.gif", fs::copy_options::overwrite_existing, ec);
    fs::copy_file(theirs_file, fs::path(keep) / "ffmpeg.gif", fs::copy_options::overwrite_existing, ec);
    fs::copy_file(raw, fs::path(keep) / "frames.rgba", fs::copy_options::overwrite_existing, ec);
  }
  const double ours_kib = static_cast<double>(fs::file_size(ours_file)) / 1024.0;
  const double theirs_kib = static_cast<double>(fs::file_size(theirs_file)) / 1024.0;
  state.counters["time_ratio"] = ld::bench::Median(ratios);
  state.counters["ours_ms"] = ld::bench::Median(ours_ms);
  state.counters["ffmpeg_ms"] = ld::bench::Median(theirs_ms);
  state.counters["ours_kib"] = ours_kib;
  state.counters["ffmpeg_kib"] = theirs_kib;
  state.counters["size_ratio"] = ours_kib / theirs_kib;
  state.counters["ours_ssim"] = SsimOf(ours_file, raw, w, h);
  state.counters["ffmpeg_ssim"] = SsimOf(theirs_file, raw, w, h);
  std::error_code ec;
  fs::remove(raw, ec);
}
BENCHMARK(BM_GifEncodeAgainstFfmpeg)->Arg(15)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The main thread's part of one recorded frame: two frames, the first with its screen read while
// it is drawn (and taken after it), against two plain frames, alternating; the median of the
// per-pair extra time. (The software renderer draws a frame when it is shown, at the start of the
// next one, or when it is read: pairs keep each frame's drawing inside its own pair.)
void BM_CaptureOneFrame(benchmark::State& state) {
  Screen& s = TheScreen();
  s.engine->Step();
  ld::ScreenShot shot;
  std::vector<double> extra;
  for (auto _ : state) {
    const double plain = TimedStep(*s.engine) + TimedStep(*s.engine);
    const auto start = Clock::now();
    s.backend->RequestScreenShot();
    s.engine->Step();
    if (!s.backend->TakeScreenShot(shot)) state.SkipWithError("no screen");
    s.engine->Step();
    extra.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() - plain);
    benchmark::DoNotOptimize(shot.pixels.data());
  }
  std::sort(extra.begin(), extra.end());
  if (!extra.empty()) state.counters["extra_ms"] = extra[extra.size() / 2];
  state.SetLabel(s.backend->rendererName());
}
BENCHMARK(BM_CaptureOneFrame)->Unit(benchmark::kMillisecond);

// Frames of the full-screen game (animated outfit and background) through the real path: the GIF
// button (four seconds recorded, then the encoder on its worker thread until the message is
// shown) or the picture button (the flash, the read, the PNG on its worker, the second after it,
// the message). Every frame from the tap to the message is timed; the counters are per-frame
// percentiles over all iterations. `/0` is the same number of frames without any capture.
struct FrameTimes {
  std::vector<double> ms;
  void Report(benchmark::State& state) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["p50_ms"] = ld::bench::Percentile(ms, 0.5);
    state.counters["p99_ms"] = ld::bench::Percentile(ms, 0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["over_16.7ms"] = static_cast<double>(ms.end() - std::upper_bound(ms.begin(), ms.end(), 16.7));
    state.counters["over_33ms"] = static_cast<double>(ms.end() - std::upper_bound(ms.begin(), ms.end(), 33.0));
  }
};

void CaptureFrames(benchmark::State& state, bool movie) {
  Screen& s = TheScreen();
  s.Dress();
  ld::GameController& gc = *s.gc;
  const bool capture = state.range(0) != 0;
  FrameTimes times;
  std::vector<double> recording_ms, saving_ms;
  for (auto _ : state) {
    if (!capture) {
      for (int i = 0; i < (movie ? 400 : 90); ++i) times.ms.push_back(TimedStep(*s.engine));
      continue;
    }
    if (movie)
      gc.OnClickMovie();
    else
      gc.OnClickPicture();
    if (!(movie ? gc.bMovie : gc.bPicture)) {
      state.SkipWithError("the capture did not start");
      return;
    }
    const auto limit = Clock::now() + std::chrono::seconds(60);
    auto* recorder = gc.GetComponent<ld::GifRecorder>();
    while ((movie ? gc.bMovie : gc.bPicture) && Clock::now() < limit) {
      const bool recording = recorder && recorder->recording();
      const double ms = TimedStep(*s.engine);
      times.ms.push_back(ms);
      if (movie) (recording ? recording_ms : saving_ms).push_back(ms);
    }
    state.PauseTiming();
    const bool saved = gc.IC_Info && gc.IC_Info->GO_Window && gc.IC_Info->GO_Window->activeInHierarchy();
    if (gc.IC_Info) gc.IC_Info->OnClickClose();
    for (int i = 0; i < 60; ++i) s.engine->Step();
    state.ResumeTiming();
    if (!saved || (movie ? gc.bMovie : gc.bPicture)) {
      state.SkipWithError("no message after the capture");
      return;
    }
  }
  times.Report(state);
  auto worst = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
  auto over = [](const std::vector<double>& v) { return static_cast<double>(std::count_if(v.begin(), v.end(), [](double ms) { return ms > 16.7; })); };
  if (!recording_ms.empty()) {
    state.counters["recording_max_ms"] = worst(recording_ms);
    state.counters["recording_over_16.7ms"] = over(recording_ms);
    state.counters["saving_max_ms"] = worst(saving_ms);
    state.counters["saving_over_16.7ms"] = over(saving_ms);
  }
  state.SetLabel(s.backend->rendererName());
}

void BM_FrameWhileRecording(benchmark::State& state) { CaptureFrames(state, true); }
BENCHMARK(BM_FrameWhileRecording)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FrameWhileTakingPicture(benchmark::State& state) { CaptureFrames(state, false); }
BENCHMARK(BM_FrameWhileTakingPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The PNG of one game screen (animated outfit) at zlib levels 1, 6 and 9, with libpng's adaptive
// row filters (1) or none (0): what chose the picture's settings.
void BM_PngEncode(benchmark::State& state) {
  Screen& s = TheScreen();
  int w = 0, h = 0;
  const auto& frame = s.Frames(true, w, h).front();
  const ld::PngSettings settings{static_cast<int>(state.range(0)), state.range(1) != 0};
  std::vector<uint8_t> png;
  for (auto _ : state) {
    if (!ld::EncodePng(frame, w, h, png, settings)) state.SkipWithError("PNG failed");
  }
  state.counters["kib"] = static_cast<double>(png.size()) / 1024.0;
}
BENCHMARK(BM_PngEncode)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({6, 0})
    ->Args({6, 1})
    ->Args({9, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
