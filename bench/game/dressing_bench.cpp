// Dressing the character on the generated content, with art decoded as a drawing backend must:
// wearing an item, choosing a hair colour and choosing a background. Each is measured twice:
// on first use of every item (the tap pays for loading and decoding its art; mean and worst
// case reported as counters) and again on art that is still loaded (the benchmark's own time,
// with the files it read per tap, which must be 0).
//
// First uses run in two rhythms. With pause:1 the decoder in the background finishes between
// taps, as it does while a child moves the finger to the next button (the time it needed is
// reported as background_max_ms: how long an animation showed only its first frame, or how
// long decoding a hair's parts ahead took). With pause:0 taps follow each other a frame apart,
// so background work of one tap is still running at the next.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/game_screen.h"
#include "bench/support/temp_folder.h"
#include "catalogue/category.h"
#include "decoding_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "game/game_controller.h"
#include "scenes/game_scene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game screen opened on the real content, its first frame run.
struct OpenScreen {
  OpenScreen() {
    ld::log::SetEcho(false);
    engine = std::make_unique<ld::Engine>(backend, LD_BENCH_CONTENT_DIR, prefs.path() / "prefs.sqlite3");
    gc = ld::bench::OpenGameScreen(*engine);
    if (!gc) std::abort();
  }
  int ItemCount(int c) const { return static_cast<int>(gc->LD_Data[static_cast<size_t>(c)]->Llist.size()); }
  int64_t reads() const { return engine->resources().fileReads(); }

  ld::bench::TempFolder prefs{"dressing-bench"};
  ld::bench::DecodingBackend backend;
  std::unique_ptr<ld::Engine> engine;
  ld::GameController* gc = nullptr;
};

// Times one call in milliseconds.
template <class F>
double Millis(F&& f) {
  auto start = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Taps on art not loaded before: the time of each, and the files each one read, so that the
// bare cost of reading and decoding the same files can be measured in the same run.
class FirstUse {
 public:
  FirstUse(OpenScreen& s, bool pause) : screen_(s), pause_(pause) {
    s.engine->resources().onFileRead = [this](const fs::path& f) {
      if (current_) current_->push_back(f);
    };
  }
  ~FirstUse() { screen_.engine->resources().onFileRead = nullptr; }

  // What the child does before the measured tap (not timed), then the pause if there is one.
  template <class F>
  void Before(F&& f) {
    f();
    Pause();
  }

  template <class F>
  void Tap(F&& f) {
    taps_.emplace_back();
    current_ = &taps_.back().files;
    taps_.back().ms = Millis(std::forward<F>(f));
    current_ = nullptr;
    Pause();
  }

  void Report(benchmark::State& state) const {
    double total = 0, worst = 0, bare_total = 0, bare_worst = 0;
    for (const Measured& t : taps_) {
      double bare = Millis([&] {
        for (const fs::path& f : t.files) {
          if (f.extension() == ".qoi" || f.extension() == ".png")
            ld::bench::DecodeAndDrop(f);
          else
            benchmark::DoNotOptimize(ld::bench::ReadBytes(f));
        }
      });
      total += t.ms;
      worst = std::max(worst, t.ms);
      bare_total += bare;
      bare_worst = std::max(bare_worst, bare);
    }
    const double n = static_cast<double>(std::max<size_t>(1, taps_.size()));
    state.counters["first_mean_ms"] = total / n;
    state.counters["first_max_ms"] = worst;
    // One after another on one thread, every picture the tap asked for (shown at once or later).
    state.counters["bare_decode_mean_ms"] = bare_total / n;
    state.counters["bare_decode_max_ms"] = bare_worst;
    if (pause_) state.counters["background_max_ms"] = background_max_;
    state.counters["first_uses"] = static_cast<double>(taps_.size());
  }

 private:
  // A tap takes at least a frame, which is drawn; with a pause the decoder also finishes.
  void Pause() {
    if (pause_) background_max_ = std::max(background_max_, Millis([&] { screen_.engine->resources().FinishDecoding(); }));
    screen_.engine->Step();
  }
  struct Measured {
    double ms = 0;
    std::vector<fs::path> files;
  };
  OpenScreen& screen_;
  const bool pause_;
  double background_max_ = 0;
  std::vector<Measured> taps_;
  std::vector<fs::path>* current_ = nullptr;
};

void ReportReads(benchmark::State& state, int64_t reads) {
  state.counters["reads_per_tap"] = static_cast<double>(reads) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

// Taps on every item of categories [first_category, last_category] (after before(controller) in
// each),
// then the taps on `again` repeated on art still held by the cache.
template <class F>
void WearEveryItem(benchmark::State& state, int first_category, int last_category, F&& before, int again) {
  OpenScreen s;
  FirstUse first(s, state.range(0) != 0);
  for (int c = first_category; c <= last_category; ++c) {
    s.gc->OnClickCategory(c);
    first.Before([&] { before(*s.gc); });
    for (int i = 0; i < s.ItemCount(c); ++i) first.Tap([&] { s.gc->OnClickItem(i); });
    s.engine->Step();
  }
  first.Report(state);
  s.gc->OnClickCategory(again);
  const int n = s.ItemCount(again);
  int i = 0;
  for (int k = 0; k < n; ++k) s.gc->OnClickItem(k);  // art let go while trying everything comes back
  const int64_t before_reads = s.reads();
  for (auto _ : state) {
    s.gc->OnClickItem(i);
    i = (i + 1) % n;
  }
  ReportReads(state, s.reads() - before_reads);
}

// A tap on an item of a single-slot category: every item of every slot category once, then the
// tops again.
void BM_WearItem(benchmark::State& state) {
  WearEveryItem(state, 0, ld::kSingleSlotCount - 1, [](ld::GameController&) {}, ld::category::Tops);
}
BENCHMARK(BM_WearItem)->ArgName("pause")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Hairs put on while their slot has a colour: each brings its recolourable base, line and
// accessory at once (first frames only, for an animated one), then the back hairs again.
void BM_WearHairInColour(benchmark::State& state) {
  WearEveryItem(state, ld::category::HairFront, ld::category::HairAdd,
                [](ld::GameController& gc) { gc.OnClickColorItem(5); }, ld::category::HairBack);
}
BENCHMARK(BM_WearHairInColour)->ArgName("pause")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A hair colour chosen for the worn hair: on first use for every hair of the three slots (its
// recolourable parts load then), then alternating colours on a hair whose parts are loaded.
void BM_ApplyHairColor(benchmark::State& state) {
  OpenScreen s;
  FirstUse first(s, state.range(0) != 0);
  int colour = 0;
  for (int c = ld::category::HairFront; c <= ld::category::HairAdd; ++c) {
    s.gc->OnClickCategory(c);
    for (int i = 0; i < s.ItemCount(c); ++i) {
      first.Before([&] {
        s.gc->OnClickColorItem(0);
        s.gc->OnClickItem(i);
      });
      colour = colour % 18 + 1;
      first.Tap([&] { s.gc->OnClickColorItem(colour); });
    }
    s.engine->Step();
  }
  first.Report(state);
  s.gc->OnClickCategory(ld::category::HairFront);
  s.gc->OnClickItem(1);
  s.gc->OnClickColorItem(1);
  const int64_t before = s.reads();
  for (auto _ : state) {
    colour = colour % 18 + 1;
    s.gc->OnClickColorItem(colour);
  }
  ReportReads(state, s.reads() - before);
}
BENCHMARK(BM_ApplyHairColor)->ArgName("pause")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A background chosen: every plain colour, picture and animated picture once, then all of them
// again in turn.
void BM_ApplyBackground(benchmark::State& state) {
  OpenScreen s;
  FirstUse first(s, state.range(0) != 0);
  s.gc->OnClickCategory(ld::category::Backgrounds);
  const int n = s.ItemCount(ld::category::Backgrounds);
  for (int i = 0; i < n; ++i) first.Tap([&] { s.gc->OnClickBackground(i); });
  first.Report(state);
  int i = 0;
  for (int k = 0; k < n; ++k) s.gc->OnClickBackground(k);  // pictures let go meanwhile come back
  const int64_t before = s.reads();
  for (auto _ : state) {
    s.gc->OnClickBackground(i);
    i = (i + 1) % n;
  }
  ReportReads(state, s.reads() - before);
}
BENCHMARK(BM_ApplyBackground)->ArgName("pause")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
