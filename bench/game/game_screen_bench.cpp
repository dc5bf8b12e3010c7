// The game screen on the generated content: its start-up (every catalogue, the opening outfit,
// the first frame) against the bare cost of reading and decoding the same files in the same run,
// a category switch with the frame that shows it, and scrolling a long item grid.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/support/game_screen.h"
#include "bench/support/temp_folder.h"
#include "catalogue/item_picker.h"
#include "catalogue/naming.h"
#include "decoding_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "game/game_controller.h"
#include "scenes/game_scene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kContent = LD_BENCH_CONTENT_DIR;

// A started engine on the real content whose game screen has not been opened yet.
struct Game {
  explicit Game(const fs::path& prefs) {
    engine = std::make_unique<ld::Engine>(backend, kContent, prefs);
    engine->prefs().SetBool("Tutorial", false);
    ld::RegisterGameScene(engine->scenes());
  }
  ld::GameController* Controller() { return ld::bench::FindGameController(*engine); }
  ld::bench::DecodingBackend backend;
  std::unique_ptr<ld::Engine> engine;
};

// What a loader with no engine around it pays for the same files: read them and decode them.
double BareReadAndDecodeSeconds(const std::vector<fs::path>& files) {
  auto start = Clock::now();
  for (const fs::path& f : files) {
    if (f.extension() == ".qoi" || f.extension() == ".png") {
      if (!ld::bench::DecodeAndDrop(f)) std::abort();
    } else if (f.extension() == ".json") {
      auto bytes = ld::bench::ReadBytes(f);
      auto j = nlohmann::json::parse(bytes.begin(), bytes.end());
      benchmark::DoNotOptimize(j);
    } else {
      auto bytes = ld::bench::ReadBytes(f);
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_GameScreenStartUp(benchmark::State& state) {
  ld::log::SetEcho(false);
  ld::bench::TempFolder dir("screen-bench");
  std::vector<fs::path> files;
  double ours = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Game game(dir.path() / "prefs.sqlite3");
      std::vector<fs::path> read;
      game.engine->resources().onFileRead = [&read](const fs::path& f) { read.push_back(f); };
      state.ResumeTiming();
      auto start = Clock::now();
      game.engine->scenes().LoadSceneNow("04.Game");
      game.engine->Step();
      ours += std::chrono::duration<double>(Clock::now() - start).count();
      ++runs;
      state.PauseTiming();
      if (!game.Controller()) std::abort();
      if (files.empty()) files = std::move(read);
    }
    state.ResumeTiming();
  }
  // The bare cost, measured in the same run on the same (now cached) files.
  double bare = 0;
  const int kBareRuns = 5;
  for (int i = 0; i < kBareRuns; ++i) bare += BareReadAndDecodeSeconds(files);
  bare /= kBareRuns;
  double mean = ours / static_cast<double>(runs);
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["ours_ms"] = mean * 1e3;
  state.counters["bare_ms"] = bare * 1e3;
  state.counters["ratio"] = mean / bare;
}
BENCHMARK(BM_GameScreenStartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

// A tap on another tab and the frame that shows its grid, across every tab in turn.
void BM_CategorySwitch(benchmark::State& state) {
  ld::log::SetEcho(false);
  ld::bench::TempFolder dir("screen-bench");
  Game game(dir.path() / "prefs.sqlite3");
  game.engine->scenes().LoadSceneNow("04.Game");
  game.engine->Step();
  ld::GameController* gc = game.Controller();
  if (!gc) std::abort();
  // Every grid once, so the measured switches see their button images already loaded, as a
  // player who has looked at every tab does; the first visit of each tab is measured below.
  auto start = Clock::now();
  for (int c = 1; c < ld::kTabCategoryCount; ++c) {
    gc->OnClickCategory(c);
    game.engine->Step();
  }
  double first_visits = std::chrono::duration<double>(Clock::now() - start).count();
  int c = 0;
  for (auto _ : state) {
    c = (c + 1) % ld::kTabCategoryCount;
    gc->OnClickCategory(c);
    game.engine->Step();
  }
  state.counters["first_visit_ms"] = first_visits * 1e3 / (ld::kTabCategoryCount - 1);
}
BENCHMARK(BM_CategorySwitch)->Unit(benchmark::kMicrosecond);

struct NoTaps : ld::Component, ld::ItemTapTarget {
  void OnClickItem(int) override {}
  void OnClickMultiItems(int) override {}
  void OnClickBackground(int) override {}
  void OnClickColorItem(int) override {}
};

// A grid of 100 buttons scrolled from top to bottom and back, a frame per step of 30 units.
void BM_ScrollLongGrid(benchmark::State& state) {
  ld::log::SetEcho(false);
  ld::bench::TempFolder dir("screen-bench");
  const fs::path content = dir.path() / "content";
  fs::create_directories(content / "Data");
  nlohmann::json counts = {{"iItemCount", std::vector<int>(26, 36)}};
  counts["iItemCount"][7] = 100;
  std::ofstream(content / "Data" / "CategoryItemCount.json") << counts.dump();
  auto picture = [](int i) { return fs::path(ld::paths::ButtonImage('H', i)).replace_extension(".qoi"); };
  const fs::path button = kContent / picture(0);
  for (int i = 0; i < 100; ++i) {
    fs::path to = content / picture(i);
    fs::create_directories(to.parent_path());
    fs::copy_file(button, to);
  }
  ld::bench::DecodingBackend backend;
  ld::Engine engine(backend, content, dir.path() / "prefs.sqlite3");
  ld::Scene& scene = engine.scenes().active();
  auto& taps = scene.CreateObject("GameController").AddComponent<NoTaps>();
  ld::GameObject& panel = scene.CreateObject("CategoryH");
  panel.SetSize({720, 540});
  ld::GameObject& viewport = panel.CreateChild("Viewport");
  viewport.SetSize({720, 540});
  auto& sv = ld::ScrollView::Create(viewport, {720, 0});
  sv.inertia = false;
  auto& list = viewport.AddComponent<ld::ListView>();
  auto& grid = panel.AddComponent<ld::ScrollerController>();
  grid.GC_Controller = taps.handle();
  grid.sCategory = std::string(1, 'H');
  grid.ES_Controller = list.HandleAs<ld::ListView>();
  engine.Step();
  const int first_screen = list.createdViewCount();
  const float range = sv.contentSize().y - sv.viewSize().y;
  for (auto _ : state) {
    for (float y = 0; y <= range; y += 30) {
      sv.SetScrollOffset({0, y});
      engine.Step();
    }
    for (float y = range; y >= 0; y -= 30) {
      sv.SetScrollOffset({0, y});
      engine.Step();
    }
  }
  state.counters["rows"] = list.rowCount();
  state.counters["views_first_screen"] = first_screen;
  state.counters["views_created_later"] = list.createdViewCount() - first_screen;
}
BENCHMARK(BM_ScrollLongGrid)->Unit(benchmark::kMillisecond);

}  // namespace
